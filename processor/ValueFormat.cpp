/*
 * Turns values into display text by choosing unit and decimals from their size and sending
 * fractional numbers through formatFixed, whose std::to_chars ignores the locale.
 */
#include "processor/ValueFormat.h"

#include "processor/PhysicalValues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace zarvo::host {

std::string formatFixed(double x, int decimals)
{
    // Room for any double in fixed notation; the result is cut to 63 characters as a
    // 64-byte printf buffer would cut it.
    std::array<char, 400> buffer {};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc {})
        return {};
    return std::string(buffer.data(), std::min<size_t>(static_cast<size_t>(result.ptr - buffer.data()), 63));
}

std::string formatHz(double hz)
{
    if (hz < 100.0)
        return formatFixed(hz, 1) + " Hz";
    if (hz < 1000.0)
        return formatFixed(hz, 0) + " Hz";
    if (hz < 10000.0)
        return formatFixed(hz / 1000.0, 2) + " kHz";
    return formatFixed(hz / 1000.0, 1) + " kHz";
}

std::string formatTime(double seconds)
{
    if (seconds < 0.001)
        return formatFixed(seconds * 1000.0, 2) + " ms";
    if (seconds < 0.01)
        return formatFixed(seconds * 1000.0, 1) + " ms";
    if (seconds < 1.0)
        return formatFixed(seconds * 1000.0, 0) + " ms";
    return formatFixed(seconds, 2) + " s";
}

std::string formatLevel(int32_t step, int32_t maximum)
{
    if (step == 0)
        return "OFF";
    // The factor 40 makes the level follow the square of the step: 5 of 50 gives -40.0 dB (5).
    // Step 0 has left above, as its logarithm is minus infinity.
    const double db = 40.0 * std::log10(static_cast<double>(step) / maximum);
    return formatFixed(db, 1) + " dB (" + std::to_string(step) + ")";
}

std::string formatNoteName(int32_t note)
{
    static constexpr std::array<const char*, 12> names { "C", "C#", "D", "D#", "E", "F",
                                                         "F#", "G", "G#", "A", "A#", "B" };
    // The double remainder keeps the index in 0..11 for negative notes too. Note 61 gives index 1
    // and 61 / 12 - 2 = 3, so C#3.
    return names[static_cast<size_t>((note % 12 + 12) % 12)] + std::to_string(note / 12 - 2);
}

std::string formatNote(int32_t step)
{
    // Two steps make a semitone: step 121 is note 60 plus a quarter tone, C3+50c.
    std::string text = formatNoteName(step / 2);
    if (step % 2 != 0)
        text += "+50c";
    const double hz = noteFrequencyHz(step);
    text += ' ';
    // Keeps one decimal up to 1000 Hz, where formatHz would drop it from 100 Hz on.
    text += hz < 1000.0 ? formatFixed(hz, 1) + " Hz" : formatHz(hz);
    return text;
}

std::string formatSigned(int32_t n)
{
    return n > 0 ? "+" + std::to_string(n) : std::to_string(n);
}

} // namespace zarvo::host
