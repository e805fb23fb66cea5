/*
 * Copies and pastes channels through the real system clipboard and compares whole captured kits
 * before and after. A copy puts one line of JSON on the clipboard; a paste reads whatever text is
 * there, and either changes the channel in a single undo step or leaves the kit and the undo
 * history alone. Tests write their own text to the clipboard to reach the refusals and the
 * defaults.
 */
#include "DisplayTestSupport.h"
#include "EditorFixture.h"
#include "MenuTestSupport.h"

#include "editor/ChannelClipboard.h"

namespace {

using Clipboard = EditorFixture;
namespace param = zarvo::param;

// The channel that is copied and the one pasted into (one channel in the Single edition).
constexpr int from = zarvo::edition::single ? 0 : 2;
// In the Single edition this is the copied channel itself, so a paste there lands on its own
// source.
constexpr int into = zarvo::edition::single ? 0 : 5;

} // namespace

TEST_F(Clipboard, CopyThenPasteRoundTripsAChannelInOneUndoStep)
{
    ASSERT_TRUE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr) << "needs a display";
    auto& shown = open();
    shown.loadKit(0, 5);
    processor->setChannelName(from, "Snare \"top\"");
    processor->setChannelSetting(ChannelSetting::velocityCurve, from, 3);
    const auto source = processor->captureKit();

    shown.getActions().copyChannel(from);
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE(text.startsWith("{\"format\": \"Zarvo Drums channel\", \"channel\": {\"name\": ")) << text;
    EXPECT_FALSE(text.containsAnyOf("\r\n"));
    EXPECT_EQ(processor->captureKit(), source);

    // Clearing the target first makes the paste do visible work even where source and target are
    // the same channel.
    ASSERT_TRUE(uitest::chooseItem(shown.buildChannelMenu(into), "Init channel"));
    const auto before = processor->captureKit();
    shown.getActions().pasteChannel(into);
    const auto pasted = processor->captureKit();
    EXPECT_EQ(pasted.channels[into], source.channels[from]);
    EXPECT_EQ(pasted.velocityCurve[into], 3);
    EXPECT_EQ(pasted.channelNames[into], "Snare \"top\"");
    // One undo must bring back parameters, name and velocity curve together.
    processor->undo();
    EXPECT_EQ(processor->captureKit(), before);
}

TEST_F(Clipboard, MissingKeysTakeTheirDefaults)
{
    auto& shown = open();
    // Starts from a filled channel, so a value left over from the old kit would differ from the
    // expected default.
    shown.loadKit(0, 7);
    juce::SystemClipboard::copyTextToClipboard(R"({"format": "Zarvo Drums channel", "channel": {"level": 500, "tone_pitch": 3}})");
    shown.getActions().pasteChannel(0);
    zarvo::ChannelParams expected;
    expected[param::level] = zarvo::paramInfo(param::level).maximum; // clamped, not refused
    expected[param::tone_pitch] = 3;
    const auto kit = processor->captureKit();
    EXPECT_EQ(kit.channels[0], expected);
    EXPECT_EQ(kit.channelNames[0], "");
    EXPECT_EQ(kit.velocityCurve[0], 0);
}

TEST_F(Clipboard, ForeignOrHostileTextIsRefusedWithoutAChange)
{
    auto& shown = open();
    shown.loadKit(0, 3);
    shown.getActions().copyChannel(from);
    const auto good = juce::SystemClipboard::getTextFromClipboard();
    auto nested = [](int depth) { return juce::String::repeatedString("[", depth) + juce::String::repeatedString("]", depth); };
    // Swaps the closing brace for blanks and puts it back, so the text stays valid JSON and is
    // exactly `bytes` characters long: (length - 1) + (bytes - length) + 1.
    auto paddedTo = [&good](int bytes) {
        return good.dropLastCharacters(1) + juce::String::repeatedString(" ", bytes - good.length()) + "}";
    };

    // The cases go from a wrong format name to sizes and depths that a parser must give up on. 70
    // KiB is refused and 60 KiB accepted below, so the limit lies between them.
    const std::vector<std::pair<const char*, juce::String>> cases {
        { "trailing blank in format", good.replace("Zarvo Drums channel", "Zarvo Drums channel ") },
        { "other format", good.replace("Zarvo Drums channel", "Zarvo Drums kit") },
        { "channel not an object", R"({"format": "Zarvo Drums channel", "channel": [1, 2]})" },
        { "no JSON", "kick drum" },
        { "empty", "" },
        { "70 KiB", paddedTo(70 * 1024) },
        { "100,000 nested arrays", nested(100000) },
        { "deep inside the channel", good.replace("\"channel\": {", "\"channel\": {\"x\": " + nested(200) + ", ") },
    };
    const auto before = processor->captureKit();
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        juce::SystemClipboard::copyTextToClipboard(text);
        shown.getActions().pasteChannel(into);
        EXPECT_EQ(processor->captureKit(), before);
    }
    // If any refused paste had recorded a step, this undo would take back that one and canUndo()
    // would still be true.
    processor->undo(); // the loaded kit's step was the only one
    EXPECT_FALSE(processor->canUndo());
    // The padded document is itself fine: only its size refuses it.
    juce::SystemClipboard::copyTextToClipboard(paddedTo(60 * 1024));
    shown.getActions().pasteChannel(into);
    EXPECT_TRUE(processor->canUndo());
}
