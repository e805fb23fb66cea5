/*
 * Lays a text field over part of the parent and writes the typed name back through the processor.
 * open() builds the field and gives Return, Escape and focus loss the same handler, differing only
 * in a commit flag; finish() hides the field, stores the name if the flag is set, and queues the
 * deletion. The field's address, compared with textEditor, tells the current field's callbacks
 * from those of one that has since been replaced.
 */
#include "ui/NameEntry.h"

#include "processor/Edition.h"
#include "processor/PluginProcessor.h"
#include "ui/Context.h"
#include "ui/Fonts.h"

namespace ui {
namespace {

bool isNamedChannel(int channel)
{
    // A channel outside 0 to playedChannels - 1 opens with an empty field, and finish() stores no
    // name for it.
    return channel >= 0 && channel < zarvo::edition::playedChannels;
}

} // namespace

void NameEntry::open(juce::Component& parent, juce::Rectangle<int> area, float fontHeight, Context& context, int channel)
{
    // Assigning here deletes a field still held from an earlier open().
    textEditor = std::make_unique<juce::TextEditor>();
    auto* editor = textEditor.get();
    // An area 14 pixels high still gives a field 22 high, which grows downwards from the area's
    // top edge.
    editor->setBounds(area.getX(), area.getY(), area.getWidth(), juce::jmax(area.getHeight(), 22));
    const auto font = textFont(fontHeight, true, 0.08f);
    editor->setFont(font);
    editor->setJustification(juce::Justification::centredLeft);
    editor->setIndents(4, 0);
    editor->setBorder(juce::BorderSize<int>(1));
    editor->setInputRestrictions(maxLength);
    editor->setText(isNamedChannel(channel) ? context.processor->getChannelName(channel) : juce::String(), false);
    editor->applyFontToAllText(font);
    editor->selectAll();
    editor->setTooltip("Up to 16 characters. Enter keeps it, Escape cancels, empty shows the wave");

    const juce::Component::SafePointer<juce::Component> safeParent(&parent);
    // The weak references cover the entry and the parent; context is captured by plain reference,
    // so it has to outlive the field.
    const juce::WeakReference<NameEntry> self(this);
    auto handler = [self, editor, &context, channel, safeParent](bool commit) {
        return [self, editor, &context, channel, safeParent, commit] {
            if (auto* entry = self.get())
                entry->finish(editor, context, channel, safeParent, commit);
        };
    };
    editor->onReturnKey = handler(true);
    editor->onEscapeKey = handler(false);
    editor->onFocusLost = handler(true);

    parent.addAndMakeVisible(*editor);
    editor->grabKeyboardFocus();
}

void NameEntry::finish(juce::TextEditor* editor, Context& context, int channel,
                       const juce::Component::SafePointer<juce::Component>& parent, bool commit)
{
    // Return hides the field; the focus loss that follows must not finish it again.
    if (parent == nullptr || textEditor.get() != editor || !editor->isVisible())
        return;
    editor->setVisible(false);
    if (commit) {
        auto& processor = *context.processor;
        processor.beginEdit();
        if (isNamedChannel(channel))
            processor.setChannelName(channel, editor->getText());
        processor.endEdit();
    }
    // Deleted later: this runs inside the field's own key or focus callback.
    juce::MessageManager::callAsync([self = juce::WeakReference<NameEntry>(this), editor, parent] {
        if (self != nullptr && parent != nullptr && self->textEditor.get() == editor)
            self->textEditor.reset();
    });
    parent->repaint();
}

} // namespace ui
