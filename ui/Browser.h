#pragma once

#include "content/Kit.h"
#include "content/Sound.h"
#include "processor/Edition.h"
#include "processor/PresetPosition.h"
#include "ui/Actions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace ui {

struct Context;

// The panel for finding, hearing and loading factory kits, USER kits and single sounds.
// It covers the page area while open and lives as long as the editor. The full edition
// has a KITS and a SOUNDS tab; the Single edition lists factory sounds only.
class Browser : public juce::Component, public juce::TooltipClient {
public:
    enum Tab { kitsTab = 0, soundsTab = 1 };
    enum RowKind { bankHeading = 0, groupHeading = 1, messageRow = 2, itemRow = 3 };

    struct Row {
        int kind = itemRow;
        juce::String title;
        juce::String subTitle;
        int bank = -1;       // KITS item: factory bank index, or 100 for USER
        int index = -1;      // KITS item: kit index in its bank, or USER slot
        int soundIndex = -1; // SOUNDS item: index into `sounds`
        int y = 0;
        int height = 0;
    };

    struct Chip {
        juce::String label;
        juce::String countText;
        bool isBank = false;
        int rowIndex = -1; // KITS tab: the row the chip jumps to
        juce::String role; // SOUNDS tab: the filter it sets; empty for ALL
        juce::Rectangle<float> bounds;
    };

    // The scrolled list of rows.
    class List : public juce::Component {
    public:
        explicit List(Browser& owner) : browser(owner) {}
        void paint(juce::Graphics& g) override;
        void mouseDown(const juce::MouseEvent& e) override;
        void mouseDoubleClick(const juce::MouseEvent& e) override;
        void mouseMove(const juce::MouseEvent& e) override;
        void mouseExit(const juce::MouseEvent& e) override;

    private:
        void drawRow(juce::Graphics& g, const Row& row, int rowIndex);
        void repaintRow(int rowIndex);
        Browser& browser;
    };

    Browser(Context& context, BrowserActions actions);
    ~Browser() override;

    // Entry points of the editor.
    void rebuildSounds();
#if ZARVO_SINGLE_EDITION
    void show();
    void showTab();
#else
    void show(int tab, int channel);
    void showTab(int tab);
#endif
    void syncWithProcessor();

    // The model.
    void rebuildRows();
    void rebuildChips();
    void setRoleFilter(const juce::String& role);
    int rowAt(int y) const;
    // True when the index names a row of the list that holds a sound or kit.
    bool isItemRow(int row) const;
    int nextItemRow(int from, int step) const;
    int firstItemRow() const { return nextItemRow(-1, 1); }
    int lastItemRow() const { return nextItemRow(static_cast<int>(rows.size()), -1); }
    int findCurrentKitRow() const;
    int findCurrentSoundRow() const;
    const Kit* kitForRow(const Row& row) const;
    std::vector<juce::String> roleList() const;
    static std::string soundKey(const zarvo::ChannelParams& params, int velocityCurve);
    static juce::String kitCountText(int count);
    // The USER heading's message row when no kit is listed: why, when the file could not be used.
    const juce::String& getUserMessage() const { return userMessage; }

    // The view.
    void selectRow(int row, bool audition, bool keepInView);
    void moveCursor(int steps);
    void previewRow(int row);
    void loadRow(int row);
    juce::String describeCursorRow() const;
    juce::String titleText() const;
    static juce::String waveText(const zarvo::ChannelParams& params);
    static juce::String slotNumberText(int n);

    // Fixed rectangles of the header strip.
    static juce::Rectangle<int> tabArea(int tab);
    juce::Rectangle<int> previewToggleArea() const;
    static juce::Rectangle<int> channelButtonArea(int channel);
    static juce::Rectangle<int> loadButtonArea() { return {1252, 22, 84, 26}; }
    static juce::Rectangle<int> closeButtonArea() { return {1348, 22, 64, 26}; }
    juce::Rectangle<int> titleArea() const;
    juce::Rectangle<int> detailArea() const;

    // juce::Component
    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void lookAndFeelChanged() override;
    // While the browser shows, it keeps the keyboard when the window around it takes it
    // back. On X a window may hear only later that it has the keyboard again (after a
    // menu closed, when the next key arrives): by then the browser has taken it, and the
    // window hands it to itself.
    void focusLost(FocusChangeType cause) override;
    juce::String getTooltip() override;
    juce::String tooltipAt(juce::Point<int> p) const;

    // State, read by the editor and the tests.
    int getTab() const { return tab; }
    int getChannel() const { return channel; }
    const juce::String& getRoleFilter() const { return roleFilter; }
    const std::vector<Sound>& getSounds() const { return sounds; }
    int getFactorySoundCount() const { return factorySoundCount; }
    const std::vector<Row>& getRows() const { return rows; }
    const std::vector<Chip>& getChips() const { return chips; }
    int getCursorRow() const { return cursorRow; }
    int getCurrentRow() const { return currentRow; }
    bool isPreviewOn() const { return previewOn; }
    void setPreviewOn(bool on) { previewOn = on; }
    juce::Viewport& getViewport() { return *viewport; }
    List& getList() { return *list; }

private:
    PresetPosition processorPosition() const;
    void addKitRows();
    void addSoundRows();
    void appendRow(Row row);
    void placeCursor();
    void keepInView(int row);
    void scrollTo(int y);
    void stepRoleFilter(int step);
    void chooseChannel(int newChannel);
    void flipPreview();
    void repaintHeader();
    void repaintLeftColumn();
    bool isHovered(juce::Rectangle<int> area) const;
    void paintTabs(juce::Graphics& g);
    void paintChips(juce::Graphics& g);
    void paintSoundChips(juce::Graphics& g);
    void paintKitChips(juce::Graphics& g);
    void paintHeaderButtons(juce::Graphics& g);
    void paintChannelButtons(juce::Graphics& g);
    void paintCaptions(juce::Graphics& g);
    void applyScrollBarColours();
    juce::String channelDisplayName(int c) const;

    Context& context;
    BrowserActions actions;
    std::unique_ptr<List> list;
    std::unique_ptr<juce::Viewport> viewport;
    int tab = zarvo::edition::single ? soundsTab : kitsTab;
    int channel = 0;
    juce::String roleFilter;
    std::vector<Sound> sounds;
    std::vector<std::string> soundKeys;
    std::vector<Kit> userKits;
    int factorySoundCount = 0;
    juce::String userMessage; // what the USER bank shows when it lists no kit
    std::vector<Row> rows;
    std::vector<Chip> chips;
    int cursorRow = -1;
    int hoverRow = -1;
    juce::Point<float> hoverPoint;
    bool previewOn = true;
    PresetPosition seenPosition;
    std::string soundIdentity;
    int currentRow = -1;
    int rowsHeight = 0;

    friend class List;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Browser)
};

} // namespace ui
