#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's message boxes go through here: asynchronous, never a modal loop. A test
// may take them instead of a window (a window needs a display); the callback then gets
// whatever button result the test answers.
namespace alertboxes {

// With two buttons the first gives 1 and the second 0.
void show(const juce::MessageBoxOptions& options, std::function<void(int)> onResult = {});

using Handler = std::function<void(const juce::MessageBoxOptions& options, std::function<void(int)> onResult)>;
// Empty restores the real boxes.
void setHandler(Handler handler);

// Outside text made fit for a box: control and direction-changing characters dropped,
// each line cut to a readable length, and at most maxLines lines followed by a count of
// the rest.
inline constexpr int maxLines = 20;
inline constexpr int maxLineLength = 160;
juce::String displayLine(const juce::String& text);
juce::String displayLines(const juce::StringArray& lines);

} // namespace alertboxes
