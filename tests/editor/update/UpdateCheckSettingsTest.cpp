/*
 * Checks how the update check's stored settings are read, filtered and written, and how a new
 * check acts on them when it starts. Most tests put raw JSON into the settings file below the
 * temporary HOME and load it into a fresh Settings object, so the file is the one link between a
 * step and the next. The save tests go the other way and then look at the folder as well. The last
 * tests start real checks against a prepared file and compare the versions gathered in the
 * fixture's reports, where the stored nextCheck decides whether a fetch is due.
 */
#include "UpdateCheckFixture.h"

#include <limits>

namespace {

constexpr juce::int64 hourMs = 3600000;

// Latest has to be void here, not an empty object: a filter that leaves nothing over gives void
// too, so "nothing known" has a single form.
bool isDefault(const orvanebramwyn::UpdateCheck::Settings& settings)
{
    return settings.enabled && settings.nextCheck == 0 && settings.latest.isVoid();
}

} // namespace

TEST_F(UpdateCheckTest, SettingsFileLiesBesideTheUserBankFolder)
{
    EXPECT_EQ(Check::settingsFile(), home.getChildFile(".config/Orvane Bramwyn/Update Check.json"));
}

TEST_F(UpdateCheckTest, MissingCorruptOrNonObjectSettingsReadAsDefaults)
{
    EXPECT_TRUE(isDefault(loadSettings()));
    // The cut-off object says false but must still read as enabled, so no part of a broken text
    // may be taken over. The bracket run tries very deep nesting, and the other entries are plain
    // text or JSON whose top level is not an object.
    for (const char* text : { "", "{\"enabled\": false", "not json", "[false, 5]", "\"enabled\"", "false",
                              "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]"
                              "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]" }) {
        writeSettingsText(text);
        EXPECT_TRUE(isDefault(loadSettings())) << text;
    }
}

TEST_F(UpdateCheckTest, EnabledIsTakenOnlyFromAJsonBoolean)
{
    struct Case {
        const char* value;
        bool enabled;
    };
    // Only a literal false switches the check off. A loose conversion would turn 0 or null into
    // false and silently stop the checks, so a value of another type keeps the default, true.
    for (const Case c : { Case { "false", false }, Case { "true", true }, Case { "\"false\"", true },
                          Case { "0", true }, Case { "null", true }, Case { "{}", true } }) {
        writeSettingsText(juce::String("{\"enabled\": ") + c.value + "}");
        EXPECT_EQ(loadSettings().enabled, c.enabled) << c.value;
    }
}

TEST_F(UpdateCheckTest, NextCheckIsReadAsA64BitInteger)
{
    struct Case {
        const char* value;
        juce::int64 nextCheck;
    };
    // 1765000000000 does not fit in 32 bits, so a narrower read would show here. Numbers beyond
    // the 64-bit range stop at its limits instead of wrapping, a quoted number still counts, and
    // null or an array falls back to 0.
    for (const Case c : { Case { "1765000000000", 1765000000000 }, Case { "\"1765000000000\"", 1765000000000 },
                          Case { "1.5e300", std::numeric_limits<juce::int64>::max() },
                          Case { "-1.5e300", std::numeric_limits<juce::int64>::min() },
                          Case { "null", 0 }, Case { "[1]", 0 } }) {
        writeSettingsText(juce::String("{\"nextCheck\": ") + c.value + "}");
        EXPECT_EQ(loadSettings().nextCheck, c.nextCheck) << c.value;
    }
}

TEST_F(UpdateCheckTest, AHostileLatestIsFilteredOnLoad)
{
    // Each of the first three entries fails on its own: text after the version, a capital in the
    // id, path characters in the id. One bad entry does not discard the rest, so ok-id stays.
    writeSettingsText("{\"latest\": {\"zarvo-drums\": \"9.9.9 <script>\", \"Evil\": \"1.0\","
                      " \"../../x\": \"1.0\", \"ok-id\": \"1.2\"}}");
    const auto latest = loadSettings().latest;
    ASSERT_TRUE(latest.isObject());
    EXPECT_EQ(latest.getDynamicObject()->getProperties().size(), 1);
    EXPECT_EQ(latest["ok-id"].toString(), "1.2");

    writeSettingsText("{\"latest\": {\"zarvo-drums\": \"1..2\"}}");
    EXPECT_TRUE(loadSettings().latest.isVoid());
    writeSettingsText("{\"latest\": \"zarvo-drums\"}");
    EXPECT_TRUE(loadSettings().latest.isVoid());
}

TEST_F(UpdateCheckTest, SaveWritesCrLfJsonThatReadsBack)
{
    Check::Settings settings;
    settings.enabled = false;
    settings.nextCheck = 1765432109876;
    // Passing the value through the same filter as a downloaded manifest gives latest the form
    // that a load would produce.
    settings.latest = Check::sanitiseManifest(juce::JSON::parse("{\"zarvo-drums\": \"0.9.1\"}"));
    ASSERT_TRUE(settings.save()); // the folder does not exist yet

    const auto text = Check::settingsFile().loadFileAsString();
    EXPECT_TRUE(text.contains("\r\n"));
    // With the CR LF pairs removed, a CR or LF that is still found must have stood alone; -1 means
    // there was none.
    EXPECT_EQ(text.replace("\r\n", "").indexOfAnyOf("\r\n"), -1) << "a bare line end";
    EXPECT_LT(text.indexOf("\"enabled\""), text.indexOf("\"nextCheck\""));
    EXPECT_LT(text.indexOf("\"nextCheck\""), text.indexOf("\"latest\""));
    const auto back = loadSettings();
    EXPECT_FALSE(back.enabled);
    EXPECT_EQ(back.nextCheck, 1765432109876);
    EXPECT_EQ(back.latest["zarvo-drums"].toString(), "0.9.1");

    // Only the file itself is left in the folder: no temporary file beside it.
    const auto entries = Check::settingsFile().getParentDirectory().findChildFiles(
        juce::File::findFilesAndDirectories, false, "*");
    EXPECT_EQ(entries.size(), 1);
}

TEST_F(UpdateCheckTest, AFailedSaveReportsFailureAndLeavesNothingBehind)
{
    // A folder where the file belongs cannot be replaced, whoever runs the test.
    const auto blocker = Check::settingsFile().getChildFile("keep.txt");
    // Creating keep.txt also creates its parent folders, so the settings path itself becomes a
    // folder that is not empty.
    ASSERT_TRUE(blocker.create() && blocker.replaceWithText("mine"));
    Check::Settings settings;
    settings.nextCheck = 43;
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(blocker.loadFileAsString(), "mine");
    // The one entry counted is the blocking folder itself.
    EXPECT_EQ(Check::settingsFile().getParentDirectory().getNumberOfChildFiles(
                  juce::File::findFilesAndDirectories),
              1)
        << "a temporary file was left behind";
    EXPECT_TRUE(isDefault(loadSettings()));
}

TEST_F(UpdateCheckTest, SwitchingOnMakesAFetchDueAtOnce)
{
    // The 99 is there so that a reset to 0 can be told from an untouched value. Switching off must
    // keep both it and the known version; switching on sets it to 0, a time long past, which makes
    // the next start fetch.
    writeSettingsText("{\"enabled\": true, \"nextCheck\": 99, \"latest\": {\"zarvo-drums\": \"0.9.1\"}}");
    Check::setEnabled(false);
    EXPECT_FALSE(Check::isEnabled());
    EXPECT_EQ(loadSettings().nextCheck, 99);
    EXPECT_EQ(loadSettings().latest["zarvo-drums"].toString(), "0.9.1") << "kept while switched off";
    Check::setEnabled(true);
    EXPECT_TRUE(Check::isEnabled());
    EXPECT_EQ(loadSettings().nextCheck, 0);
}

TEST_F(UpdateCheckTest, AKnownNewerVersionIsReportedAtStartOncePerCheck)
{
    // Two hours ahead means no fetch is due, so whatever is reported must come from the stored
    // versions.
    const auto later = juce::Time::currentTimeMillis() + 2 * hourMs;
    writeSettingsText("{\"nextCheck\": " + juce::String(later)
                      + ", \"latest\": {\"zarvo-drums\": \"0.9.1\", \"other\": \"5.0\"}}");
    auto first = startCheck();
    EXPECT_FALSE(first->isFetching());
    ASSERT_EQ(reports, std::vector<juce::String> { "0.9.1" });

    // Feeding the same versions in again by hand stands for a fetch that brings no news. The
    // memory of what was reported belongs to the check object, which is why the second check below
    // reports 0.9.1 again.
    first->handleManifest(loadSettings().latest);
    EXPECT_EQ(reports.size(), 1u) << "the same version is not reported twice";

    auto second = startCheck();
    EXPECT_EQ(reports.size(), 2u) << "every new check reports it again";
    EXPECT_EQ(loadSettings().nextCheck, later) << "no fetch was due";

    auto current = startCheck("0.9.1");
    EXPECT_EQ(reports.size(), 2u) << "not newer than the running version";
}

TEST_F(UpdateCheckTest, SwitchedOffByUserOrEnvironmentNothingIsReportedOrFetched)
{
    // With nextCheck at 0 a fetch would be due, so an idle check here is the work of the switch.
    // The value must also stay 0, since a start that moved it on would delay the first fetch after
    // switching on again.
    writeSettingsText("{\"enabled\": false, \"nextCheck\": 0, \"latest\": {\"zarvo-drums\": \"0.9.1\"}}");
    auto off = startCheck();
    EXPECT_FALSE(off->isFetching());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(loadSettings().nextCheck, 0);

    writeSettingsText("{\"enabled\": true, \"nextCheck\": 0, \"latest\": {\"zarvo-drums\": \"0.9.1\"}}");
    ::setenv("ORVANEBRAMWYN_NO_UPDATE_CHECK", "1", 1);
    auto disabled = startCheck();
    EXPECT_FALSE(disabled->isFetching());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(loadSettings().nextCheck, 0);

    ::setenv("ORVANEBRAMWYN_NO_UPDATE_CHECK", "", 1); // empty: no effect
    // The stored version is reported during start, before the message loop runs. Running the loop
    // afterwards lets a fetch end before the check is destroyed.
    auto enabled = startCheck();
    EXPECT_EQ(reports, std::vector<juce::String> { "0.9.1" });
    EXPECT_TRUE(finishFetch(*enabled));
}
