#pragma once

#include "content/Kit.h"
#include "content/Sound.h"
#include "content/import/ProgramImport.h"
#include "processor/PluginProcessor.h"
#include "ui/Actions.h"
#include "ui/Context.h"
#include "ui/HitAnalyser.h"
#include "ui/LookAndFeel.h"
#include "ui/Theme.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

class InterfaceSettings;

namespace orvanebramwyn {
class UpdateCheck;
}

// The editor window: the 1440 x 900 design scaled uniformly to the window, the pages in
// one content component, a 33 ms timer that refreshes what is visible and follows the
// shared interface settings, and the callbacks the pages call. One per open editor;
// message thread only. Nothing in the processor calls it: it polls.
class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::FileDragAndDropTarget,
                     public juce::Timer,
                     public ui::theme::Listener {
public:
    class Content;

    static constexpr int designWidth = 1440;
    static constexpr int designHeight = 900;
    static constexpr int minWidth = 960;
    static constexpr int maxWidth = 2880;
    static constexpr int timerInterval = 33;
    static constexpr int ticksPerSettingsPoll = 30;
    // The parameter the readout names before any control was touched: channel 1's pitch.
    static constexpr int firstTouchedControl = zarvo::param::tone_pitch;

    explicit PluginEditor(PluginProcessor& processor);
    ~PluginEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    void timerCallback() override;
    void themeChanged() override;

    // Shows a page (0 kit page, 1..6 channel pages; the Single edition always shows 1),
    // remembers it in the processor for the next editor and closes the browser.
    void showPage(int page);

    // The window width for a first start: the design width, or less on a display whose
    // usable height (logical pixels) is below the design's; none given = no display.
    static int defaultWidth(std::optional<float> displayHeight);
    static juce::File settingsFile();

    // Kits and sounds
    void stepKit(int delta);
    void loadKit(int bank, int slot);
    void loadSound(const Sound& sound, int channel, int listIndex);
    juce::String kitName() const;
    juce::String kitTitle() const;
    bool isKitModified() const;
    static bool kitsEqual(const Kit& a, const Kit& b, bool withEchoTempo);

    // Browser
    void openBrowser(bool soundsTab, int channel);
    void closeBrowser();
    void toggleBrowser();

    // Settings the pages change
    void setTheme(ui::theme::Id theme);
    void setPreview(bool on);

    // Asks for a newer version (only in a host or the standalone program); a found one
    // shows in the status strip.
    void startUpdateCheck();
    void openDownloadPage();
    juce::String getAvailableUpdate() const { return availableUpdate; }
    void setAvailableUpdate(const juce::String& version) { availableUpdate = version; }

    // Menus, built afresh on each opening. Each item carries its own action, run when it
    // is chosen (after the menu has gone); there is no menu-wide handler.
    juce::PopupMenu buildMainMenu();
    juce::PopupMenu buildChannelMenu(int channel);
    void showMainMenu(juce::Component* target);
    void showChannelMenu(int channel, juce::Component* target);
    // Shows a menu below the target (the content when none) in the editor's look; the
    // callback, when given, gets the chosen id, 0 when dismissed.
    void popup(juce::PopupMenu& menu, juce::Component* target, std::function<void(int)> onResult);
    void initKit();
    void initSound();
    void initChannel(int channel);

    // Saving to the USER bank (full edition)
    void saveToUserBank();
    // The dialog saveToUserBank shows, not yet shown (a window: it needs a display).
    std::unique_ptr<juce::AlertWindow> createSaveDialog();
    // The save dialog's answer: stores the kit under the cleaned name in the slot and
    // loads what was stored. False (after an error box) when the bank file could not be
    // written; then nothing is loaded.
    bool storeKitInSlot(int slot, const juce::String& nameText);
    juce::AlertWindow* getSaveDialog() const { return saveDialog.getComponent(); }

    // Importing programs and banks (full edition)
    void chooseImportFile();
    void importFile(const juce::File& file);
    void loadImportedProgram(const zarvo::ProgramResult& program, const juce::String& name);
    void applyImportedKit(const Kit& kit);
    void showImportError(juce::Component* associated, const juce::String& message);

    // Clipboard and randomising
    void copyChannel(int channel);
    void pasteChannel(int channel);
    // The paste itself, from clipboard text; false when the text is refused.
    bool pasteChannelText(int channel, const juce::String& text);
    void randomChannel(int channel);
    void randomKit();
    juce::Random& getRandom() { return random; }

    int currentPage() const { return page; }
    bool isBrowserOpen() const;
    bool isEditing() const { return editing; }
    ui::Actions& getActions() { return actions; }
    ui::Context& getContext() { return context; }
    ui::BrowserActions& getBrowserActions() { return browserActions; }
    Content& getContent() { return *content; }

private:
    // A menu item's action: runs on this editor when it still exists.
    std::function<void()> whenChosen(std::function<void(PluginEditor&)> action);
    void fillActions();
    ui::BrowserActions makeBrowserActions();
    int storedWidth() const;
    void applyStoredTheme();
    void pollSettings();
    void refreshControls();

    PluginProcessor& processor;
    ui::LookAndFeel lookAndFeel;
    ui::Context context;
    ui::Actions actions;
    ui::BrowserActions browserActions; // the browser has its own copy
    std::unique_ptr<ui::HitAnalyser> hitAnalyser;
    std::unique_ptr<Content> content;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    int page = 0;
    bool editing = false;
    juce::Random random;
    std::unique_ptr<InterfaceSettings> settings;
    int rememberedWidth = 0;
    int pollTicks = 0;
    std::unique_ptr<juce::FileChooser> chooser;
    juce::Component::SafePointer<juce::AlertWindow> saveDialog;
    juce::String availableUpdate;
    std::unique_ptr<orvanebramwyn::UpdateCheck> updateCheck;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginEditor)
};
