// What the editor does behind the callbacks the pages and the browser call.
#include "editor/InterfaceSettings.h"
#include "editor/KitPositions.h"
#include "editor/PluginEditor.h"
#include "editor/PluginEditorContent.h"

#include "content/FactoryLibrary.h"
#include "editor/update/UpdateCheck.h"

namespace {

// A negative index would turn into a huge size, so range checks must test for index >= 0 before
// they call this.
size_t at(int index) { return static_cast<size_t>(index); }

const FactoryLibrary& library() { return FactoryLibrary::instance(); }

} // namespace

// Each callback captures this editor, so none may be called after it is destroyed. The current
// page and update text are read at call time, not copied when the actions are filled.
void PluginEditor::fillActions()
{
    actions.currentPage = [this] { return page; };
    actions.showPage = [this](int p) { showPage(p); };
    actions.showMainMenu = [this](juce::Component* target) { showMainMenu(target); };
    actions.toggleBrowser = [this](juce::Component*) { toggleBrowser(); };
    actions.stepKit = [this](int delta) { stepKit(delta); };
    actions.kitName = [this] { return kitName(); };
    actions.kitTitle = [this] { return kitTitle(); };
    actions.isKitModified = [this] { return isKitModified(); };
    actions.saveKit = [this] { saveToUserBank(); };
    actions.randomKit = [this] { randomKit(); };
    actions.beginEdit = [this] {
        // The flag and the processor's edit are opened and closed together; a caller that begins
        // an edit must also end it.
        editing = true;
        processor.beginEdit();
    };
    actions.endEdit = [this] {
        editing = false;
        processor.endEdit();
    };
    actions.randomChannel = [this](int channel) { randomChannel(channel); };
    actions.copyChannel = [this](int channel) { copyChannel(channel); };
    actions.pasteChannel = [this](int channel) { pasteChannel(channel); };
    actions.browseSounds = [this](int channel, juce::Component*) { openBrowser(true, channel); };
    actions.showChannelMenu = [this](int channel, juce::Component* target) { showChannelMenu(channel, target); };
    actions.availableUpdate = [this] { return availableUpdate; };
    actions.openDownloadPage = [this] { openDownloadPage(); };
    actions.setTheme = [this](ui::theme::Id theme) { setTheme(theme); };
}

ui::BrowserActions PluginEditor::makeBrowserActions()
{
    ui::BrowserActions browserActions;
    browserActions.loadKit = [this](int bank, int slot) { loadKit(bank, slot); };
    browserActions.loadSound = [this](const Sound& sound, int channel, int listIndex) {
        loadSound(sound, channel, listIndex);
    };
    browserActions.close = [this] { closeBrowser(); };
    browserActions.setPreview = [this](bool on) { setPreview(on); };
    return browserActions;
}

// ---- Kits and sounds

void PluginEditor::stepKit(int delta)
{
    const auto from = processor.getPresetPosition();
#if ZARVO_SINGLE_EDITION
    // This edition steps through single sounds. An empty result means there is nowhere to go, and
    // the current sound stays.
    if (const auto sound = kitpositions::stepSound(from, delta, library()))
        loadSound(library().sounds()[at(*sound)], 0, *sound);
#else
    auto& bank = processor.getUserBank();
    // The lambda tells the stepping code which user slots hold a kit.
    const auto target = kitpositions::stepKit(from, delta, library(), [&bank](int slot) { return !bank.isSlotEmpty(slot); });
    if (target.has_value())
        loadKit(target->bank, target->index);
#endif
}

void PluginEditor::loadKit(int bank, int slot)
{
    // Stays empty for an unknown bank or a factory slot out of range, so the function returns
    // before an edit is opened.
    std::optional<Kit> kit;
    const auto& banks = library().banks();
    if (bank >= 0 && at(bank) < banks.size()) {
        const auto& kits = banks[at(bank)].kits;
        if (slot >= 0 && at(slot) < kits.size())
            kit = kits[at(slot)].kit;
    } else if (bank == PluginProcessor::kPresetBankUser) {
#if ZARVO_SINGLE_EDITION
        kit = Kit {}; // there is no USER bank: its positions load the default kit
#else
        // The clamped slot is written back because it also goes into the preset position below;
        // otherwise that position could name another slot than the one loaded.
        slot = juce::jlimit(0, UserBank::numSlots - 1, slot);
        kit = processor.getUserBank().getSlot(slot);
#endif
    }
    if (!kit.has_value())
        return;
    processor.beginEdit();
    processor.applyKit(*kit, PresetPosition { bank, slot, false });
    processor.endEdit();
}

void PluginEditor::loadSound(const Sound& sound, int channel, int listIndex)
{
    processor.beginEdit();
#if ZARVO_SINGLE_EDITION
    // The Single edition plays one sound: loading it is loading a preset position.
    PresetPosition position;
    // A preset index wins over the list index. With neither, the position keeps its default
    // values.
    if (sound.presetIndex >= 0)
        position = { PluginProcessor::kPresetBankChannelPresets, sound.presetIndex, false };
    else if (listIndex >= 0)
        position = { PluginProcessor::kPresetBankSounds, listIndex, false };
    processor.applySound(channel, sound.params, sound.velocityCurve, true, sound.channelName, position);
#else
    // Here a sound replaces only one channel's content, and no preset position is passed along.
    juce::ignoreUnused(listIndex);
    processor.applySound(channel, sound.params, sound.velocityCurve, false, sound.channelName);
#endif
    processor.endEdit();
}

juce::String PluginEditor::kitName() const
{
#if ZARVO_SINGLE_EDITION
    const auto position = processor.getPresetPosition();
    // A random sound, or a position whose index no longer fits its list, falls through to the
    // processor's own kit name.
    if (!position.random) {
        const auto& presets = library().presets();
        const auto& sounds = library().sounds();
        if (position.bank == PluginProcessor::kPresetBankChannelPresets && position.index >= 0
            && at(position.index) < presets.size())
            return presets[at(position.index)].name;
        if (position.bank == PluginProcessor::kPresetBankSounds && position.index >= 0
            && at(position.index) < sounds.size())
            return sounds[at(position.index)].label();
    }
#endif
    return processor.getKitName();
}

juce::String PluginEditor::kitTitle() const { return kitpositions::title(processor.getPresetPosition(), library()); }

// Finds the content that the preset position points to and compares it with a fresh capture of the
// current kit. The branches are tried in turn, and each checks its index before using it, so a
// position that fits none of them ends at the comparison with the loaded kit.
bool PluginEditor::isKitModified() const
{
    const auto position = processor.getPresetPosition();
    // A random result has no stored original to differ from, so it never counts as modified.
    if (position.random)
        return false;
    const auto current = processor.captureKit();
    const auto& banks = library().banks();
    const auto& presets = library().presets();
    const auto& sounds = library().sounds();
    const int index = position.index;
    if (position.bank >= 0 && at(position.bank) < banks.size() && index >= 0
        && at(index) < banks[at(position.bank)].kits.size())
        return !kitsEqual(current, banks[at(position.bank)].kits[at(index)].kit, true);
#if !ZARVO_SINGLE_EDITION
    if (position.bank == PluginProcessor::kPresetBankUser && index >= 0 && index < UserBank::numSlots)
        return !kitsEqual(current, processor.getUserBank().getSlot(index), true);
#endif
    if (position.bank == PluginProcessor::kPresetBankChannelPresets && index >= 0 && at(index) < presets.size()) {
        const auto& preset = presets[at(index)];
        // A channel preset fills one channel, so only channel 0 is compared; differences elsewhere
        // in the kit don't count.
        return !kitpositions::channelMatches(current, 0, preset.params, preset.velocityCurve, preset.channelName);
    }
    if (position.bank == PluginProcessor::kPresetBankSounds && index >= 0 && at(index) < sounds.size()) {
        const auto& sound = sounds[at(index)];
        return !kitpositions::channelMatches(current, 0, sound.params, sound.velocityCurve, sound.channelName);
    }
    // Reached for any position that matches no list above, including a known bank with an index
    // out of range.
    return !kitsEqual(current, processor.getLoadedKit(), true);
}

bool PluginEditor::kitsEqual(const Kit& a, const Kit& b, bool withEchoTempo)
{
    return kitpositions::kitsEqual(a, b, withEchoTempo);
}

// ---- Browser

void PluginEditor::openBrowser(bool soundsTab, int channel)
{
    // The browser is opened and the pages laid out before it is shown, so it has its place by
    // then.
    content->setBrowserOpen(true);
    content->layoutPages(page);
#if ZARVO_SINGLE_EDITION
    juce::ignoreUnused(soundsTab, channel); // always channel 0's sounds
    content->browser.show();
#else
    content->browser.show(soundsTab ? ui::Browser::soundsTab : ui::Browser::kitsTab, channel);
#endif
    // JUCE expects a component to be on screen before it takes the keyboard focus, which may not
    // be so while the editor itself is hidden.
    if (content->browser.isShowing())
        content->browser.grabKeyboardFocus();
}

void PluginEditor::closeBrowser()
{
    if (!content->isBrowserOpen())
        return;
    // A preview must not play on once the browser that started it is gone. The early return above
    // means a closed browser leaves the processor untouched.
    processor.stopPreview();
    content->setBrowserOpen(false);
    content->layoutPages(page);
}

void PluginEditor::toggleBrowser()
{
    if (content->isBrowserOpen())
        closeBrowser();
    else
        openBrowser(false, juce::jlimit(0, 5, page - 1));
}

// ---- Settings

void PluginEditor::setTheme(ui::theme::Id theme)
{
    // Applied first, then stored under the theme's key.
    ui::theme::set(theme);
    settings->write(InterfaceSettings::themeKey, ui::theme::key(theme));
}

// Only stores the choice; it neither starts nor stops a preview.
void PluginEditor::setPreview(bool on) { settings->write(InterfaceSettings::previewKey, on); }

// ---- Left to the menus, dialogs, clipboard and randomising

void PluginEditor::showMainMenu(juce::Component*) {}
void PluginEditor::showChannelMenu(int, juce::Component*) {}
void PluginEditor::saveToUserBank() {}
void PluginEditor::randomKit() {}
void PluginEditor::randomChannel(int) {}
void PluginEditor::copyChannel(int) {}
void PluginEditor::pasteChannel(int) {}

// ---- Update check

void PluginEditor::startUpdateCheck()
{
    // A result from an earlier check is dropped before the new one starts.
    availableUpdate.clear();
    updateCheck = std::make_unique<orvanebramwyn::UpdateCheck>("zarvo-drums", "0.9.0");
    // Without a plugin wrapper the check is created but not started, so the download page can
    // still be opened.
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_Undefined)
        return;
    // The check reports on the message thread while it exists, and it goes before the editor.
    updateCheck->start([this](const juce::String& version) {
        availableUpdate = version;
        // The version is kept even when there is no content to repaint; availableUpdate in the
        // actions returns it when next asked.
        if (content != nullptr)
            content->repaint();
    });
}

void PluginEditor::openDownloadPage()
{
    // A constant address of the build, never text from outside.
    if (updateCheck != nullptr)
        updateCheck->downloadPageUrl().launchInDefaultBrowser();
}
