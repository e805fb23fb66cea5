/*
 * Walks the bytes once from front to back and asks sequenceLength, at each position, for either a
 * valid sequence to copy or an ill-formed stretch to swap for U+FFFD. The sign of the length
 * carries the verdict and its size the step; it is never zero, so the loop in
 * withInvalidUtf8Replaced moves on and ends.
 */
#include "content/Utf8Repair.h"

namespace zarvo {
namespace {

constexpr std::string_view replacementCharacter { "\xEF\xBF\xBD" };

bool isContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return byte >= low && byte <= high;
}

// Length of the well-formed sequence at `at`, or minus the length of the maximal
// ill-formed subpart there (at least one byte).
int sequenceLength(std::string_view bytes, size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80; // no overlong forms
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
    } else {
        // Continuation bytes, C0, C1 and F5 to FF cannot start a well-formed sequence.
        return -1;
    }
    // Only the second byte has a narrowed range. For E0 80 80, the first 80 is below A0, so the
    // result is -1; each 80 is then judged as a lead and gives -1 too, three replacements in all.
    for (int i = 1; i < length; ++i) {
        const size_t next = at + static_cast<size_t>(i);
        const bool fits = next < bytes.size()
            && (i == 1 ? isContinuation(static_cast<unsigned char>(bytes[next]), low, high)
                       : isContinuation(static_cast<unsigned char>(bytes[next])));
        if (!fits)
            return -i;
    }
    return length;
}

} // namespace

std::string withInvalidUtf8Replaced(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        const int length = sequenceLength(bytes, at);
        if (length > 0)
            text.append(bytes.substr(at, static_cast<size_t>(length)));
        else
            text.append(replacementCharacter);
        at += static_cast<size_t>(length > 0 ? length : -length);
    }
    return text;
}

} // namespace zarvo
