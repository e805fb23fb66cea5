/*
 * Copies the text one code point at a time and moves a..z down by 32 to reach A..Z, so 'é' passes
 * unchanged.
 */
#include "ui/AsciiCase.h"

namespace ui {

juce::String toUpperAscii(const juce::String& text)
{
    juce::String result;
    result.preallocateBytes(text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); !p.isEmpty();) {
        const auto c = p.getAndAdvance();
        result += (c >= 'a' && c <= 'z') ? static_cast<juce::juce_wchar>(c - ('a' - 'A')) : c;
    }
    return result;
}

} // namespace ui
