// The save-kit dialog: stores the current kit in a USER bank slot and loads what was stored.
#include "content/NameCleaners.h"
#include "editor/AlertBoxes.h"
#include "editor/PluginEditor.h"
#include "ui/Theme.h"

#if !ZARVO_SINGLE_EDITION

namespace {

// Slots count from 0 in the code and from 1 on screen: slot 4 holding "BASS" reads "005  BASS".
juce::String slotText(int slot, const juce::String& name)
{
    return juce::String(slot + 1).paddedLeft('0', 3) + "  " + name;
}

void colourNameField(juce::TextEditor& field)
{
    using ui::theme::colour;
    const bool red = ui::theme::current() == ui::theme::red;
    field.setColour(juce::TextEditor::backgroundColourId, colour(25));
    field.setColour(juce::TextEditor::textColourId, colour(26));
    const auto highlight = red ? colour(2) : colour(26).withAlpha(static_cast<juce::uint8>(0x33));
    field.setColour(juce::TextEditor::highlightColourId, highlight);
    field.setColour(juce::TextEditor::highlightedTextColourId, colour(26));
    field.setColour(juce::TextEditor::outlineColourId, colour(25));
    field.setColour(juce::TextEditor::focusedOutlineColourId, colour(25));
    field.setColour(juce::TextEditor::shadowColourId, colour(26));
    // A text editor's text colour applies to text inserted later, and the field already holds the
    // proposed name when this runs, so that text is recoloured explicitly.
    field.applyColourToAllText(colour(26));
}

} // namespace

// Builds the dialog without showing it; the caller owns the result. The component names "name" and
// "slot" are the keys by which saveToUserBank reads the answers back.
std::unique_ptr<juce::AlertWindow> PluginEditor::createSaveDialog()
{
    auto& bank = processor.getUserBank();
    const auto position = processor.getPresetPosition();
    // A kit that came from the USER bank proposes its own slot, so saving again replaces it.
    // Otherwise the first empty slot is proposed, and a negative result from that search becomes
    // slot 0.
    const int defaultSlot = position.bank == PluginProcessor::kPresetBankUser
                                ? juce::jlimit(0, UserBank::numSlots - 1, position.index)
                                : juce::jmax(0, bank.firstEmptySlot());

    auto dialog = std::make_unique<juce::AlertWindow>("Save kit", "Store the kit in the USER bank.",
                                                      juce::MessageBoxIconType::NoIcon, this);
    dialog->setLookAndFeel(&lookAndFeel);

    const auto kitName = processor.getKitName();
    dialog->addTextEditor("name", kitName != kInitKitName ? kitName : "KIT " + juce::String(defaultSlot + 1), "Name");
    auto& nameField = *dialog->getTextEditor("name");
    colourNameField(nameField);
    // The name takes the keys whenever the window gets them (first in its focus order),
    // all of it selected, so typing replaces it and Return saves.
    nameField.setExplicitFocusOrder(1);
    nameField.setSelectAllWhenFocused(true);

    // Every slot is listed in order, empty ones included, so the selected item index is the slot
    // number itself.
    juce::StringArray slots;
    for (int slot = 0; slot < UserBank::numSlots; ++slot)
        slots.add(slotText(slot, bank.getSlotName(slot)));
    dialog->addComboBox("slot", slots, "Slot (a stored kit in it is replaced)");
    dialog->getComboBoxComponent("slot")->setSelectedItemIndex(defaultSlot, juce::dontSendNotification);

    // The button results are what onClose receives: 1 stores the kit, anything else leaves without
    // storing.
    dialog->addButton("Save", 1, juce::KeyPress(juce::KeyPress::returnKey));
    dialog->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));
    return dialog;
}

// Returns while the dialog is still open; the storing happens later in onClose.
void PluginEditor::saveToUserBank()
{
    // Ownership is given up here because the last argument of enterModalState below has the window
    // deleted when it is dismissed. From then on saveDialog and dialog do not own it.
    auto* dialog = createSaveDialog().release();
    saveDialog = dialog;
    // The callback runs after this method has returned, and the editor may have been closed by
    // then. The safe pointers turn null when their component is deleted, so the callback can test
    // them.
    auto onClose = [safe = juce::Component::SafePointer<PluginEditor>(this),
                    window = juce::Component::SafePointer<juce::AlertWindow>(dialog)](int result) {
        if (result != 1 || safe == nullptr)
            return;
        int slot = 0;
        juce::String name;
        if (window != nullptr) {
            // A combo box without a selection gives index -1, which becomes slot 0.
            slot = juce::jmax(0, window->getComboBoxComponent("slot")->getSelectedItemIndex());
            name = window->getTextEditorContents("name");
        }
        safe->storeKitInSlot(slot, name);
    };
    dialog->enterModalState(true, juce::ModalCallbackFunction::create(std::move(onClose)), true);
    // Comes after enterModalState because a component can take the keyboard focus only once it is
    // showing.
    dialog->getTextEditor("name")->grabKeyboardFocus();
}

// Writes the bank first and changes the processor only on success. Returns whether the kit was
// stored; a slot outside the bank is clamped to the nearest valid one.
bool PluginEditor::storeKitInSlot(int slot, const juce::String& nameText)
{
    slot = juce::jlimit(0, UserBank::numSlots - 1, slot);
    // The kit is captured at this point, not when the dialog opened, so changes made in between
    // are stored too. The name is cleaned before the INIT test below, so a text that only becomes
    // INIT by cleaning is also replaced, in slot 4 by "KIT 5".
    auto kit = processor.captureKit();
    kit.name = zarvo::cleanKitName(nameText);
    // A slot holding a kit named INIT counts as empty: such a kit would be stored unseen.
    if (kit.name == kInitKitName)
        kit.name = "KIT " + juce::String(slot + 1);

    auto& bank = processor.getUserBank();
    if (!bank.store(slot, kit)) {
        const auto file = UserBank::getFile();
        alertboxes::show(juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::WarningIcon)
                             .withTitle("Save kit")
                             .withMessage("The kit could not be stored: the USER bank file cannot be written.\n\n"
                                          + alertboxes::displayLine(file.getFullPathName())
                                          + "\n\nNothing was changed.")
                             .withButton("OK")
                             .withAssociatedComponent(this));
        return false;
    }
    // Loads the kit back from the bank, so the processor plays what the slot holds and its preset
    // position points at that slot.
    processor.applyKit(bank.getSlot(slot), PresetPosition { PluginProcessor::kPresetBankUser, slot, false });
    return true;
}

#else

// There is no USER bank in the Single edition.
std::unique_ptr<juce::AlertWindow> PluginEditor::createSaveDialog() { return {}; }
void PluginEditor::saveToUserBank() {}
bool PluginEditor::storeKitInSlot(int, const juce::String&) { return false; }

#endif
