#include "content/Utf8Repair.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

TEST(Utf8Repair, InvalidSequencesBecomeReplacementCharactersWhereTheyStand)
{
    const std::string r { "\xEF\xBF\xBD" };
    const struct {
        std::string bytes;
        std::string expected;
    } cases[] = {
        { "caf\xC3\xA9 \xF0\x9F\x8E\xB5 \xE2\x82\xAC", "caf\xC3\xA9 \xF0\x9F\x8E\xB5 \xE2\x82\xAC" }, // valid: unchanged
        { "a\xFF" "b", "a" + r + "b" },                     // a byte that never occurs
        { "a\x80\xBF" "b", "a" + r + r + "b" },             // stray continuation bytes
        { "\xE2\x82" "x", r + "x" },                        // truncated: one for the whole subpart
        { "\xE2\x82", r },                                  // truncated at the end
        { "\xC0\xAF", r + r },                              // overlong
        { "\xE0\x80\x80", r + r + r },                      // overlong three-byte form
        { "\xED\xA0\x80", r + r + r },                      // a surrogate
        { "\xF4\x90\x80\x80", r + r + r + r },              // beyond U+10FFFF
        { "\xF0\x9F\x8E" "\xC3\xA9", r + "\xC3\xA9" },      // cut four-byte sequence, then valid
        { std::string("x\0y", 3), std::string("x\0y", 3) }, // a zero byte is valid UTF-8
    };
    for (const auto& item : cases)
        EXPECT_EQ(withInvalidUtf8Replaced(item.bytes), item.expected) << testing::PrintToString(item.bytes);
}

} // namespace
} // namespace zarvo
