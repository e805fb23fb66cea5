// The tone-wave list as its menu shows it: families under headers, in four columns, and
// the value list of a MIDI-note row with its submenus of twelve.
#include "Scene.h"
#include "ui/Context.h"
#include "ui/LookAndFeel.h"
#include "ui/SetupRow.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"
#include "ui/WaveSelector.h"

#include <vector>

namespace {

// Draws two popup menus into images without opening them, then sets the images side by side.
// layOut turns a menu into items with rectangles and reports the total size, which drawMenu needs
// before it can allocate its image. drawMenu then lets the look-and-feel paint each item, so the
// colours and shapes come from the same class that the layout asked for its item sizes.
constexpr int headerHeight = 30;

struct Placed {
    juce::PopupMenu::Item item;
    juce::Rectangle<int> area;
};

// Lays a menu out the way JUCE does: items of their ideal height, a new column after each
// column break, each column as wide as its widest item.
std::vector<Placed> layOut(const juce::PopupMenu& menu, ui::LookAndFeel& look, juce::Point<int>& size)
{
    std::vector<Placed> placed;
    std::vector<size_t> columnStart { 0 };
    int x = 2, y = 2, columnWidth = 0, tallest = 0;
    auto closeColumn = [&] {
        // A column's width is known once its last item is in, so items are placed with width 0 and
        // widened here.
        for (size_t i = columnStart.back(); i < placed.size(); ++i)
            placed[i].area.setWidth(columnWidth);
        x += columnWidth;
        // At this point y is the bottom edge of the column being closed; the highest value decides
        // the menu's height.
        tallest = juce::jmax(tallest, y);
        columnWidth = 0;
        y = 2;
        columnStart.push_back(placed.size());
    };
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const auto& item = it.getItem();
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSize(item.text, item.isSeparator, 24, w, h);
        if (item.isSectionHeader) {
            h = headerHeight;
            // Headers get a quarter more width than the look-and-feel asks for: 80 becomes 100.
            w += w / 4;
        }
        placed.push_back({item, {x, y, 0, h}});
        columnWidth = juce::jmax(columnWidth, w);
        y += h;
        if (item.shouldBreakAfter)
            closeColumn();
    }
    // The last column usually has no break after it. If it had one, this closes an empty column,
    // which adds no width.
    closeColumn();
    // The 2 matches the margin that x and y start with.
    size = {x + 2, tallest + 2};
    return placed;
}

juce::Image drawMenu(const juce::PopupMenu& menu, int highlightedId)
{
    ui::LookAndFeel look;
    juce::Point<int> size;
    const auto placed = layOut(menu, look, size);
    juce::Image image(juce::Image::ARGB, size.x, size.y, true);
    juce::Graphics g(image);
    look.drawPopupMenuBackground(g, size.x, size.y);
    for (const auto& [item, area] : placed) {
        if (item.isSectionHeader)
            look.drawPopupMenuSectionHeader(g, area, item.text);
        else
            look.drawPopupMenuItem(g, area, item.isSeparator, item.isEnabled, item.itemID == highlightedId,
                                   item.isTicked, item.subMenu != nullptr, item.text, item.shortcutKeyDescription,
                                   nullptr, nullptr);
    }
    return image;
}

juce::Image renderWaveList(screens::Setup& setup)
{
    ui::Context context(setup.processor, nullptr);
    ui::WaveSelector wave(context, 0);
    juce::PopupMenu list;
    wave.fillList(list);
    const auto waves = drawMenu(list, 14);

    // The row's callbacks hold this variable by reference, so it is declared before the row and
    // outlives it.
    int note = 38;
    ui::SetupRow row("MIDI NOTE", "MIDI note that plays this channel", [&note] { return note; }, [&note](int v) { note = v; },
                     [](int v) { return ui::noteName(v); }, 0, 127, 36);
    const auto notes = drawMenu(row.buildValueMenu(), 4);

    // Margins of 20 pixels: left, between the menus and right make 60, top and bottom make 40.
    juce::Image image(juce::Image::ARGB, waves.getWidth() + notes.getWidth() + 60,
                      juce::jmax(waves.getHeight(), notes.getHeight()) + 40, true);
    juce::Graphics g(image);
    g.fillAll(ui::theme::colours()[0]);
    g.drawImageAt(waves, 20, 20);
    g.drawImageAt(notes, waves.getWidth() + 40, 20);
    return image;
}

const screens::Registrar scene("wavelist", renderWaveList);

} // namespace
