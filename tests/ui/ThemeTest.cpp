/*
 * Checks the palettes, key lookup and listener calls of ui::theme through its free functions. The
 * current theme, its colours and the listener list are shared by the whole process, so the
 * switching test unregisters its recorders and puts red back when it ends. The recorders read the
 * live colours inside the callback, which ties the order of copying and notifying to a value that
 * can be compared.
 */
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs from the destructor so that red returns even when a failed ASSERT leaves the test early.
struct ThemeReset {
    ~ThemeReset() { ui::theme::set(ui::theme::red); }
};

struct Recorder : ui::theme::Listener {
    std::vector<juce::uint32> seen; // background colour at the moment each call came
    void themeChanged() override { seen.push_back(ui::theme::colours()[0].getARGB()); }
};

} // namespace

TEST(Theme, PalettesHoldTheirTellingColours)
{
    struct Case {
        ui::theme::Id id;
        int entry;
        juce::uint32 argb;
    };
    // Ids outside the three themes are clamped to the nearest one: -1 reads red's entry 0, 5 reads
    // white's.
    const Case cases[] = {
        {ui::theme::red, 0, 0xFFB9031A},   {ui::theme::black, 0, 0xFF0B0B0C}, {ui::theme::white, 0, 0xFFFFFFFF},
        {ui::theme::red, 18, 0xFFB9031A},  {ui::theme::black, 18, 0xFF45454C}, {ui::theme::white, 1, 0xFF111111},
        {ui::theme::red, 5, 0x59FFFFFF},   {ui::theme::white, 6, 0x38111111}, {ui::theme::black, 23, 0xFFFFD84D},
        {ui::theme::white, 26, 0xFF111111}, {-1, 0, 0xFFB9031A},              {5, 0, 0xFFFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::theme::palette(c.id)[static_cast<size_t>(c.entry)].getARGB(), c.argb)
            << "theme " << c.id << " entry " << c.entry;
}

TEST(Theme, KeysAndNames)
{
    EXPECT_EQ(ui::theme::fromKey("black", ui::theme::red), ui::theme::black);
    EXPECT_EQ(ui::theme::fromKey("white", ui::theme::red), ui::theme::white);
    EXPECT_EQ(ui::theme::fromKey("red", ui::theme::white), ui::theme::red);
    EXPECT_EQ(ui::theme::fromKey("Black", ui::theme::red), ui::theme::red); // case-sensitive
    EXPECT_EQ(ui::theme::fromKey("", ui::theme::white), ui::theme::white);
    for (ui::theme::Id id : {ui::theme::red, ui::theme::black, ui::theme::white})
        EXPECT_EQ(ui::theme::fromKey(ui::theme::key(id), -1), id);
    EXPECT_EQ(ui::theme::displayName(ui::theme::black), "Black theme");
    // Unlike palette(), where 5 ends at white, a name asked for with the unknown id 7 falls back
    // to red.
    EXPECT_EQ(ui::theme::displayName(7), "Red theme");
}

TEST(Theme, SwitchingCopiesThePaletteBeforeTellingEachListenerOnce)
{
    ThemeReset reset;
    Recorder a, b;
    ui::theme::addListener(&a);
    ui::theme::addListener(&b);
    ui::theme::addListener(&a); // already there: not twice

    // Choosing the theme that is already current must not call the listeners.
    ui::theme::set(ui::theme::current());
    EXPECT_TRUE(a.seen.empty());

    ui::theme::set(ui::theme::black);
    EXPECT_EQ(ui::theme::current(), ui::theme::black);
    ASSERT_EQ(a.seen.size(), 1u);
    ASSERT_EQ(b.seen.size(), 1u);
    // Black's background was already in place during the call, so a listener may repaint from
    // colours() straight away.
    EXPECT_EQ(a.seen[0], 0xFF0B0B0Cu);

    ui::theme::removeListener(&a);
    ui::theme::set(ui::theme::white);
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_EQ(b.seen.size(), 2u);
    EXPECT_EQ(ui::theme::colours()[0].getARGB(), 0xFFFFFFFFu);
    ui::theme::removeListener(&b);
}
