#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ui {

class Context;

// The in-place text field that renames a channel: Return or a focus loss keeps the
// name (one undo step), Escape cancels, an empty name lets the page show the wave.
// The field's callbacks do nothing once the name entry or the parent is gone.
class NameEntry {
public:
    static constexpr int maxLength = 16;

    void open(juce::Component& parent, juce::Rectangle<int> area, float fontHeight, Context& context, int channel);
    // The open (or last opened, not yet deleted) text field.
    juce::TextEditor* editor() const { return textEditor.get(); }

private:
    void finish(juce::TextEditor* editor, Context& context, int channel,
                const juce::Component::SafePointer<juce::Component>& parent, bool commit);

    std::unique_ptr<juce::TextEditor> textEditor;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NameEntry)
};

} // namespace ui
