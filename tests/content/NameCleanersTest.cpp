#include "content/NameCleaners.h"

#include <gtest/gtest.h>

#include <clocale>

namespace zarvo {
namespace {

struct NameCase {
    const char* input; // UTF-8
    const char* expected;
};

void expectCleaned(juce::String (*clean)(const juce::String&), std::initializer_list<NameCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(clean(juce::String::fromUTF8(c.input)).toStdString(), std::string(c.expected))
            << "input '" << c.input << "'";
}

TEST(CleanKitName, FollowsTheCharacterSetAndLength)
{
    expectCleaned(cleanKitName,
                  {
                      { "  my kit #1 ", "MY KIT #1" },
                      { "\xc3\xa9\xc3\xa8", "INIT" },              // only dropped characters
                      { "", "INIT" },
                      { "   ", "INIT" },
                      { "\xc3\xa9 kit", " KIT" },                  // trimmed before dropping
                      { "kick/snare \xc3\xa9\xc3\xa9", "KICK/SNARE " },
                      { "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOPQRSTUVWX" },
                      { "abcdefghijklmnopqrstuvw  xyz", "ABCDEFGHIJKLMNOPQRSTUVW " }, // no second trim
                      { "a-b_c.d#e/f+g&h(i)j!k", "A-B_C.D#E/F+G&H(I)J!K" },
                      { "x\ty@z%{}", "XYZ" },
                      { "\xc4\xb1\xc5\xbf", "IS" },                // dotless i and long s upper-case to ASCII
                      { "\xef\xbd\x81", "INIT" },                  // fullwidth a upper-cases outside the set
                  });
}

TEST(CleanChannelName, DropsControlsTrimsAndCuts)
{
    expectCleaned(cleanChannelName,
                  {
                      { "\tKick\n", "Kick" },
                      { "  ", "" },
                      { "Low\x7f Tom", "Low Tom" },
                      { "abcdefghijklmno pq", "abcdefghijklmno" }, // the blank at the cut is trimmed
                      // 17 code points of 25 bytes: the cut counts characters, not bytes
                      { "\xc3\xa9t\xc3\xa9 caf\xc3\xa9 ol\xc3\xa9 \xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac",
                        "\xc3\xa9t\xc3\xa9 caf\xc3\xa9 ol\xc3\xa9 \xe2\x82\xac\xe2\x82\xac\xe2\x82\xac" },
                      { "\xc2\xa0 Ride \xe3\x80\x80", "Ride" },     // Unicode white space
                  });
}

TEST(CleanKitName, DoesNotDependOnTheLocale)
{
    // A Turkish locale upper-cases 'i' to a dotted capital I in the C library.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool switched = std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr;
    EXPECT_EQ(cleanKitName("kick mix"), "KICK MIX");
    std::setlocale(LC_ALL, previous.c_str());
    if (!switched)
        GTEST_SKIP() << "tr_TR.UTF-8 is not installed";
}

} // namespace
} // namespace zarvo
