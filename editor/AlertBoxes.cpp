/*
 * Passes each message box either to an installed handler or to JUCE's asynchronous alert window,
 * and cleans text to be shown in one. The handler sits in a single static slot, read at each show.
 */
#include "editor/AlertBoxes.h"

namespace alertboxes {
namespace {

Handler& handlerSlot()
{
    static Handler handler;
    return handler;
}

bool isHiddenCharacter(juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || (c >= 0x200b && c <= 0x200f) || (c >= 0x202a && c <= 0x202e)
        || (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
}

} // namespace

void show(const juce::MessageBoxOptions& options, std::function<void(int)> onResult)
{
    if (const auto& handler = handlerSlot()) {
        // The callback may be empty here, so a handler must test it before calling it.
        handler(options, std::move(onResult));
        return;
    }
    juce::AlertWindow::showAsync(options, [onResult = std::move(onResult)](int result) {
        if (onResult)
            onResult(result);
    });
}

void setHandler(Handler handler) { handlerSlot() = std::move(handler); }

juce::String displayLine(const juce::String& text)
{
    juce::String shown;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (!isHiddenCharacter(*p))
            shown << juce::String::charToString(*p);
    // Measured after hidden characters are dropped: 161 visible characters become 159 plus an
    // ellipsis, 160 in all.
    if (shown.length() > maxLineLength)
        shown = shown.substring(0, maxLineLength - 1) + juce::String::charToString(0x2026);
    return shown;
}

juce::String displayLines(const juce::StringArray& lines)
{
    juce::StringArray shown;
    for (int i = 0; i < juce::jmin(lines.size(), maxLines); ++i)
        shown.add(displayLine(lines[i]));
    // With 23 lines, 20 are shown, followed by "... and 3 more".
    if (lines.size() > maxLines)
        shown.add("... and " + juce::String(lines.size() - maxLines) + " more");
    return shown.joinIntoString("\n");
}

} // namespace alertboxes
