/*
 * Covers the parts of the update check that need neither settings file nor message loop: reading
 * and comparing versions, filtering a manifest, and building addresses. The version and manifest
 * tests feed tables of input to static functions and compare the results. Manifest filtering rests
 * on the same version rules, so a string that the parser refuses also drops its entry. The address
 * test changes an environment variable of the whole process and removes it again at the end.
 */
#include "editor/update/UpdateCheck.h"

#include <gtest/gtest.h>

using orvanebramwyn::UpdateCheck;

namespace {

// fromString also accepts a bare string, number or null at the top level, which parse would
// reject. The filter tests need such values to reach the filter.
juce::var json(const char* text)
{
    return juce::JSON::fromString(juce::String::fromUTF8(text));
}

} // namespace

TEST(UpdateVersion, ParsesOnlyOneToFourGroupsOfOneToSixDigits)
{
    struct Case {
        const char* text;
        std::vector<int> parts; // empty: refused
    };
    // Groups are read as numbers, so 000001 becomes 1, and six digits keep each group well inside
    // an int. Signs, blanks and suffixes refuse the whole text; no valid beginning is kept.
    const Case cases[] = {
        { "0", { 0 } },
        { "0.9.1", { 0, 9, 1 } },
        { "1.2.3.4", { 1, 2, 3, 4 } },
        { "999999.000001", { 999999, 1 } },
        { "", {} },
        { "1..2", {} },
        { ".1", {} },
        { "1.", {} },
        { "1.2.3.4.5", {} },
        { "1234567", {} },
        { "1.1234567", {} },
        { " 1.2", {} },
        { "1.2 ", {} },
        { "-1", {} },
        { "+1", {} },
        { "v1.0", {} },
        { "0.9.1-beta", {} },
        { "1,2", {} },
        { "\xd9\xa1", {} }, // an Arabic-Indic digit one
    };
    for (const auto& c : cases) {
        const auto version = UpdateCheck::parseVersion(c.text);
        EXPECT_EQ(version.valid, !c.parts.empty()) << c.text;
        EXPECT_EQ(version.parts, c.parts) << c.text;
    }
}

TEST(UpdateVersion, OnlyAStrictlyGreaterVersionIsNewer)
{
    struct Case {
        const char* candidate;
        const char* current;
        bool newer;
    };
    const Case cases[] = {
        { "0.9.1", "0.9.0", true },
        { "0.10", "0.9.9", true },
        { "1", "0.999999.999999.999999", true },
        { "0.9.0.1", "0.9", true },
        { "0.9.0", "0.9.0", false },
        { "0.9", "0.9.0", false },
        { "0.9.0.0", "0.9", false },
        { "0.8.9", "0.9.0", false },
        { "0.9.1", "garbage", false },
        { "1..2", "0.9.0", false },
        { "", "0.9.0", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateCheck::isNewerVersion(c.candidate, c.current), c.newer)
            << c.candidate << " against " << c.current;
}

TEST(UpdateManifest, FilterKeepsValidIdsWithVersionStringsInOrder)
{
    const juce::String longestId = juce::String::repeatedString("a", 64);
    const juce::String tooLongId = juce::String::repeatedString("a", 65);
    // Three of the ten entries survive, in their original order. The 64-character id is the
    // longest accepted and one more character drops it; the number 0.91 goes because a version
    // must be a string. The joined text is a temporary that lives until json has returned, so the
    // raw pointer stays valid.
    const auto manifest = json(("{\"zarvo-drums\": \"0.9.1\", \"Zarvo-Drums\": \"1.0\", \"number\": 0.91,"
                                " \"beta\": \"0.9.1-beta\", \"" + tooLongId + "\": \"1.0\", \"" + longestId
                                + "\": \"2.0\", \"with space\": \"1.0\", \"nested\": {\"a\": \"1.0\"},"
                                  " \"list\": [\"1.0\"], \"other-product-2\": \"3.1.4.1\"}").toRawUTF8());
    const auto kept = UpdateCheck::sanitiseManifest(manifest);
    ASSERT_TRUE(kept.isObject());
    const auto& members = kept.getDynamicObject()->getProperties();
    // Stops the test on a wrong count, because the lines below index into the members.
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(members.getName(0).toString(), "zarvo-drums");
    EXPECT_EQ(members.getValueAt(0).toString(), "0.9.1");
    EXPECT_EQ(members.getName(1).toString(), longestId);
    EXPECT_EQ(members.getName(2).toString(), "other-product-2");
    EXPECT_EQ(members.getValueAt(2).toString(), "3.1.4.1");
}

TEST(UpdateManifest, FilterGivesVoidWhenNothingUsableIsLeft)
{
    // Values that are not objects, an empty object and objects whose entries all fail end alike as
    // void, so callers need not tell an empty object apart.
    for (const char* text : { "[\"zarvo-drums\", \"0.9.1\"]", "\"0.9.1\"", "12", "null", "{}",
                              "{\"Zarvo-Drums\": \"0.9.1\"}", "{\"zarvo-drums\": 1}", "{\"zarvo-drums\": \"1.2.3.4.5\"}" })
        EXPECT_TRUE(UpdateCheck::sanitiseManifest(json(text)).isVoid()) << text;
    EXPECT_TRUE(UpdateCheck::sanitiseManifest({}).isVoid());
}

TEST(UpdateManifest, AddressesComeFromTheBuildSettingAndTheProductId)
{
    const UpdateCheck check { "zarvo-drums", "0.9.0" };
    // The site address must not end in a slash, since page and manifest names are appended with
    // their own.
    const auto site = UpdateCheck::siteUrl().toString(false);
    EXPECT_TRUE(site.startsWith("https://")) << site;
    EXPECT_FALSE(site.endsWithChar('/')) << site;
    EXPECT_EQ(check.downloadPageUrl().toString(false), site + "/zarvo-drums.html");

    ::unsetenv("ORVANEBRAMWYN_UPDATE_URL");
    // Unset and empty both mean the built-in address. The variable is read at each call, so a
    // change takes effect without a new check object.
    EXPECT_EQ(UpdateCheck::manifestUrl().toString(false), site + "/updates.json");
    ::setenv("ORVANEBRAMWYN_UPDATE_URL", "", 1);
    EXPECT_EQ(UpdateCheck::manifestUrl().toString(false), site + "/updates.json");
    ::setenv("ORVANEBRAMWYN_UPDATE_URL", "http://127.0.0.1:8/u.json", 1);
    EXPECT_EQ(UpdateCheck::manifestUrl().toString(false), "http://127.0.0.1:8/u.json");
    ::unsetenv("ORVANEBRAMWYN_UPDATE_URL");
}
