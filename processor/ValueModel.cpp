/*
 * Converts raw parameter steps to display text and typed text back to steps. valueToText uses a
 * choice name if the parameter has names and otherwise numericText, which picks the formatter by
 * id and reads the context where another setting changes the meaning. textToValue holds no inverse
 * formulas: it formats the steps from 0 up and compares, so a change to a display text also
 * changes what can be typed. Both directions need the same context to agree.
 */
#include "processor/ValueModel.h"

#include "engine/EngineTables.h"
#include "engine/ParamInfo.h"
#include "processor/ChoiceNames.h"
#include "processor/ParamDef.h"
#include "processor/PhysicalValues.h"
#include "processor/ValueFormat.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace zarvo::host {
namespace {

std::string decimal(int32_t n)
{
    return std::to_string(n);
}

std::string offOrDecimal(int32_t v)
{
    return v == 0 ? "OFF" : decimal(v);
}

// S&H runs at its hold rate and RING at its carrier frequency; both are shown in Hz.
std::string distortionText(int32_t v, int32_t distortionType)
{
    if (v < 1)
        return "OFF";
    const auto& tables = engineTables();
    // The cap keeps the table index at 50 or below; values under 1 have returned already.
    const auto index = static_cast<size_t>(std::min(v, 50));
    int32_t increment = 0;
    if (distortionType == 1)
        increment = tables.sampleHoldRate[index];
    else if (distortionType == 2)
        increment = tables.ringIncrement[index];
    else
        return decimal(v);
    return decimal(v) + " (" + formatHz(increment * engineRateHz / 65536.0) + ")";
}

std::string mixText(int32_t v)
{
    // Up to 20 the tone part rises with noise held at 20, then the noise falls: 10 gives T 10 / N
    // 20, 30 gives T 20 / N 10.
    const int32_t noise = (v >= 20 && v <= 40) ? 40 - v : 20;
    return "T " + decimal(std::min(v, 20)) + " / N " + decimal(noise);
}

std::string panText(int32_t v)
{
    if (v < 20)
        return "L" + decimal(20 - v);
    if (v == 20)
        return "C";
    return "R" + decimal(v - 20);
}

std::string numericText(int32_t id, int32_t v, const ConversionContext& context)
{
    switch (id) {
    case param::noise_filter_freq: return formatHz(filterFreqHz(v, context.filterType));
    case param::noise_filter_res: return decimal(v) + " (Q " + formatFixed(resonanceQ(v), 2) + ")";
    case param::noise_attack:
        return context.attackMode == 0 ? formatTime(attackTimeSeconds(v)) : formatHz(modulationRateHz(v));
    case param::noise_decay:
    case param::tone_decay: return formatTime(decayTimeSeconds(v));
    case param::noise_dec_lo:
    // Step 0 means off, so the times are shifted by one: step 1 shows the time of decay step 0.
    case param::tone_dec_lo: return v == 0 ? "OFF" : formatTime(decayTimeSeconds(v - 1));
    case param::dist_amount: return distortionText(v, context.distortionType);
    case param::eq_gain: return formatSigned(v - 24) + " dB";
    case param::eq_freq: return formatHz(eqFreqHz(v));
    // Steps above 20 count anew after REP: 25 reads REP 5.
    case param::echo_feedback: return v > 20 ? "REP " + decimal(v - 20) : decimal(v);
    case param::echo_amount:
    case param::click_level: return offOrDecimal(v);
    case param::level: return formatLevel(v, 50);
    case param::tone_pitch: return formatNote(v);
    case param::tone_bend:
    case param::noise_filter_env: return formatSigned(v - 50);
    case param::tone_bend_time: return formatTime(bendTimeSeconds(v));
    case param::mix: return mixText(v);
    case param::pan: return panText(v);
    case row::master_level: return formatLevel(v, 127);
    case row::echo_tempo: return formatFixed(echoTempoBpm(v), 0) + " BPM";
    default: return decimal(v);
    }
}

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Without white space and "+", ASCII letters in lower case.
std::string normalise(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (isBlank(c) || c == '+')
            continue;
        result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return result;
}

// A decimal integer at the start of the text (after leading white space, with an
// optional sign), saturating; empty when there is no digit.
std::optional<int64_t> leadingInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return std::nullopt;
    constexpr int64_t limit = std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    // Capping after each digit keeps value * 10 within 64 bits however long the number is.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), limit);
    return negative ? -value : value;
}

} // namespace

std::string valueToText(int32_t id, int32_t value, const ConversionContext& context)
{
    const auto& names = choiceNames(id);
    // A value beyond the names is shown as a plain number instead of being read past the end.
    if (!names.empty())
        return (value >= 0 && static_cast<size_t>(value) < names.size()) ? names[static_cast<size_t>(value)]
                                                                           : decimal(value);
    return numericText(id, value, context);
}

int32_t textToValue(int32_t id, int32_t maximum, std::string_view text, const ConversionContext& context)
{
    const auto typed = normalise(text);
    // The search runs upwards, so if several steps share a text the lowest is returned.
    for (int32_t v = 0; v <= maximum; ++v)
        if (normalise(valueToText(id, v, context)) == typed)
            return v;
    // Lets the unit be left out. With a level maximum of 50, -12.0 matches the start of -12.0 dB
    // (25) and gives step 25; the integer fallback would read -12 and clamp it to 0.
    for (int32_t v = 0; v <= maximum; ++v) {
        const auto shown = valueToText(id, v, context);
        if (normalise(std::string_view { shown }.substr(0, shown.find(' '))) == typed)
            return v;
    }
    // A negative maximum is raised to 0, because std::clamp needs a lower bound that is not above
    // the upper one.
    if (const auto number = leadingInteger(text))
        return static_cast<int32_t>(std::clamp<int64_t>(*number, 0, std::max(maximum, 0)));
    return 0;
}

} // namespace zarvo::host
