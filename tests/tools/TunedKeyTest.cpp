/*
 * Checks the musical key helpers: reading a key from the end of a kit name, writing it back as
 * text, and deciding whether a pitch or a role fits a key. A key is a root from 0 for C to 11 for
 * B plus a minor flag.
 */
#include "tools/analysis/TunedKey.h"

#include <gtest/gtest.h>

using namespace zarvo::analysis;

TEST(TunedKey, ATunedKitsNameEndsWithItsKey)
{
    struct Case {
        const char* name;
        bool found;
        int root;
        bool minor;
    };
    // The last four rows must give no key: a plain word, MIN without a note, a note with no word
    // before it, and H, which is not accepted as a note letter.
    const Case cases[] = {{"GLASS TOMS C", true, 0, false}, {"WOOD PERC F#MIN", true, 6, true},
                          {"ACID STABS BMIN", true, 11, true}, {"STEEL BARS A#", true, 10, false},
                          {"PUNCHY STUDIO", false, 0, false}, {"GLASS MIN", false, 0, false},
                          {"C", false, 0, false}, {"TONAL KIT H", false, 0, false}};
    for (const auto& c : cases) {
        const auto key = keyOfKitName(c.name);
        // This stops the test on a mismatch, so the key is read below just for rows that expect
        // one.
        ASSERT_EQ(key.has_value(), c.found) << c.name;
        if (key) {
            EXPECT_EQ(key->root, c.root) << c.name;
            EXPECT_EQ(key->minor, c.minor) << c.name;
            // Writing the key must give back the last word of the name: F#MIN is read as root 6,
            // minor, and comes out as F#MIN again.
            EXPECT_EQ(keyText(*key), std::string(c.name).substr(std::string(c.name).rfind(' ') + 1));
        }
    }
}

TEST(TunedKey, APitchIsInKeyOnlyOnANoteOfTheScale)
{
    // Pitches count half semitones, so note 60 is passed as 120 and 121 lies between two notes.
    // For F# minor, note 45 is 9 within its octave, 3 above the root 6 and in the scale; note 46
    // is 4 above and outside it.
    const TunedKey cMajor{0, false}, aMinor{9, true}, fSharpMinor{6, true};
    EXPECT_TRUE(isInKey(2 * 60, cMajor));  // C
    EXPECT_TRUE(isInKey(2 * 71, cMajor));  // B
    EXPECT_FALSE(isInKey(2 * 61, cMajor)); // C#
    EXPECT_FALSE(isInKey(2 * 60 + 1, cMajor)); // a quarter tone over C
    EXPECT_TRUE(isInKey(2 * 48, aMinor));  // C, the minor third
    EXPECT_FALSE(isInKey(2 * 56, aMinor)); // G#: not in the natural minor
    EXPECT_TRUE(isInKey(2 * 45, fSharpMinor));  // A
    EXPECT_FALSE(isInKey(2 * 46, fSharpMinor)); // A#
    EXPECT_TRUE(isPitchedRole("BELL"));
    EXPECT_TRUE(isPitchedRole("SNARE"));
    EXPECT_FALSE(isPitchedRole("HAT"));
    EXPECT_FALSE(isPitchedRole("ZAP"));
}
