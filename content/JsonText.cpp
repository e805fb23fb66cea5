/*
 * Converts a JSON value to text by its type, sending strings through a pass that rejoins surrogate
 * halves.
 */
#include "content/JsonText.h"

namespace zarvo {
namespace {

bool isHighSurrogate(juce::juce_wchar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(juce::juce_wchar c) { return c >= 0xDC00 && c <= 0xDFFF; }

juce::String joinSurrogates(const juce::String& text)
{
    juce::String joined;
    joined.preallocateBytes(text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); !p.isEmpty();) {
        const auto c = p.getAndAdvance();
        // Looks at the next character without consuming it; at the end of the text that is the
        // terminating zero, which is no low half.
        if (isHighSurrogate(c) && isLowSurrogate(*p)) {
            const auto low = p.getAndAdvance();
            // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            joined += static_cast<juce::juce_wchar>(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        } else if (!isHighSurrogate(c) && !isLowSurrogate(c) && c <= 0x10FFFF) {
            joined += c;
        }
    }
    return joined;
}

} // namespace

juce::String jsonText(const juce::var& value)
{
    if (value.isString())
        return joinSurrogates(value.toString());
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        return value.toString();
    return {};
}

} // namespace zarvo
