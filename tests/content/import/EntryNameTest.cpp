/*
 * Checks how entryDisplayName turns the raw bytes of an entry name into text fit for messages:
 * valid UTF-8 stays, control characters and malformed bytes become U+FFFD, and the result is at
 * most 255 bytes long.
 */
#include "content/import/EntryName.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// Passes the length along, so a zero byte inside the name is not taken for its end.
std::string shown(const std::string& raw)
{
    return entryDisplayName(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
}

const std::string fffd = "\xEF\xBF\xBD";

} // namespace

TEST(EntryName, KeepsValidTextAndReplacesEverythingElse)
{
    // Malformed input gives one replacement per byte, so the cut sequence E2 82 gives two; a
    // well-formed control such as C2 85 gives one for the whole character.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Kit 01.nd2p", "Kit 01.nd2p"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\xA5\x81", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\xA5\x81"},
        {std::string("a\0b", 3), "a" + fffd + "b"},
        {"tab\there\n", "tab" + fffd + "here" + fffd},
        {"del\x7F", "del" + fffd},
        {"c1 \xC2\x85 \xC2\xA0", "c1 " + fffd + " \xC2\xA0"},         // NEL is a control, NBSP is not
        {"over\xC0\xAF", "over" + fffd + fffd},                        // overlong "/"
        {"sur\xED\xA0\x80", "sur" + fffd + fffd + fffd},                // UTF-16 surrogate
        {"big\xF4\x90\x80\x80", "big" + fffd + fffd + fffd + fffd},    // above U+10FFFF
        {"cut\xE2\x82", "cut" + fffd + fffd},                           // sequence cut by the end
        {"lone\x80", "lone" + fffd},
    };
    for (const auto& [raw, expected] : cases)
        EXPECT_EQ(shown(raw), expected) << raw;
}

TEST(EntryName, IsCutTo255BytesAtACharacterBoundary)
{
    EXPECT_EQ(shown(std::string(300, 'n')), std::string(255, 'n'));
    // 253 + 3 = 256 bytes would be too long, so the character is dropped whole; at 252 it just
    // fits.
    EXPECT_EQ(shown(std::string(253, 'n') + "\xE2\x82\xAC"), std::string(253, 'n'));
    EXPECT_EQ(shown(std::string(252, 'n') + "\xE2\x82\xAC"), std::string(252, 'n') + "\xE2\x82\xAC");
    // The limit counts output bytes: one input byte grows to three here and no longer fits.
    EXPECT_EQ(shown(std::string(253, 'n') + "\x01"), std::string(253, 'n'));
    EXPECT_EQ(shown(std::string(65535, '\x01')).size(), 255u - 255u % 3u);
}
