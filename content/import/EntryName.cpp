#include "content/import/EntryName.h"

namespace zarvo {

namespace {

constexpr char replacement[] = "\xEF\xBF\xBD"; // U+FFFD

// Length of the valid UTF-8 sequence at p (at most `left` bytes available), or 0.
// Overlong forms, surrogates and code points above U+10FFFF are invalid.
size_t utf8SequenceLength(const uint8_t* p, size_t left)
{
    const uint8_t lead = p[0];
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF; // bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (length > left || p[1] < low || p[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return length;
}

// C0 controls, DEL and the C1 controls (U+0080..U+009F, encoded C2 80..C2 9F).
bool isControl(const uint8_t* p, size_t length)
{
    if (length == 1)
        return p[0] < 0x20 || p[0] == 0x7F;
    return length == 2 && p[0] == 0xC2 && p[1] < 0xA0;
}

} // namespace

std::string entryDisplayName(const uint8_t* name, size_t length)
{
    std::string result;
    size_t pos = 0;
    while (pos < length) {
        const size_t sequence = utf8SequenceLength(name + pos, length - pos);
        const bool keep = sequence > 0 && !isControl(name + pos, sequence);
        const size_t outLength = keep ? sequence : sizeof(replacement) - 1;
        if (result.size() + outLength > maxEntryNameBytes)
            break;
        if (keep)
            result.append(reinterpret_cast<const char*>(name + pos), sequence);
        else
            result.append(replacement);
        pos += sequence > 0 ? sequence : 1;
    }
    return result;
}

} // namespace zarvo
