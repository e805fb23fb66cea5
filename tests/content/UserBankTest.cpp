/*
 * Exercises a bank of 100 kit slots kept in one JSON file, using real files in a temporary folder.
 * SetUp points ZARVO_DRUMS_TEST_DATA_DIR at that folder; a UserBank reads the file when it is
 * built, so the variable has to be set before that. Tests store through one instance, then look at
 * the file itself or at what a second instance reads from it. UserBankChildTest adds a helper
 * process, which inherits the variable and so reaches the same file under other permissions.
 */
#include "content/KitJson.h"
#include "content/UserBank.h"

#include <gtest/gtest.h>

#include "platform/FileLock.h"

#include <cstdlib>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Each test gets its own bank folder through ZARVO_DRUMS_TEST_DATA_DIR.
class UserBankTest : public testing::Test {
protected:
    void SetUp() override
    {
        // ctest runs tests in parallel processes: a unique name, not just a free one.
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("zarvo-user-bank-test-" + juce::Uuid().toString());
        // A fatal failure here skips the test body, but googletest still runs TearDown.
        ASSERT_FALSE(folder.exists());
        ASSERT_TRUE(folder.createDirectory());
        ::setenv("ZARVO_DRUMS_TEST_DATA_DIR", folder.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        ::unsetenv("ZARVO_DRUMS_TEST_DATA_DIR");
        folder.deleteRecursively();
    }

    juce::File bankFile() const { return folder.getChildFile("User Bank.json"); }

    // Sets fields to values other than the defaults, such as tempo 200 instead of 90, so a field
    // lost between store and load makes the comparison fail. The name is passed on raw; the bank
    // cleans it.
    static Kit namedKit(const juce::String& name)
    {
        Kit kit;
        kit.name = name;
        kit.echoTempo = 200;
        kit.channels[2][zarvo::param::tone_pitch] = 77;
        kit.velocityCurve[4] = 3;
        kit.channelNames[1] = "Snare";
        return kit;
    }

    // A bank document with the given kit objects as its "slots".
    void writeSlots(const juce::Array<juce::var>& kits) const
    {
        // The object is reference counted. The var on the next line becomes its owner, so it must
        // not be deleted here, and the raw pointer stays valid as long as document lives.
        auto* members = new juce::DynamicObject();
        const juce::var document { members };
        members->setProperty("slots", kits);
        // A failed ASSERT leaves this helper but not the calling test. The document has no
        // "format" or "version", so tests that use it also show that a bank loads without them.
        ASSERT_TRUE(bankFile().replaceWithText(juce::JSON::toString(document)));
    }

    juce::File folder;
};

TEST_F(UserBankTest, FreshBankIsEmptyAndWritesNothing)
{
    const UserBank bank;
    for (int slot = 0; slot < UserBank::numSlots; ++slot)
        EXPECT_TRUE(bank.isSlotEmpty(slot));
    EXPECT_EQ(bank.firstEmptySlot(), 0);
    EXPECT_EQ(bank.getSlotName(5), "INIT");
    // An empty slot reads as a complete default kit, so callers need no special case for it.
    EXPECT_EQ(bank.getSlot(5), Kit {});
    EXPECT_FALSE(bankFile().exists());
}

TEST_F(UserBankTest, StoreWritesTheWholeBankAndOthersSeeIt)
{
    UserBank bank;
    ASSERT_TRUE(bank.store(7, namedKit("my kit")));

    const auto text = bankFile().loadFileAsString();
    const auto bytes = text.toStdString();
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    // Steps from one LF to the next and looks at the byte before it. The i > 0 check makes an LF
    // at the very start fail instead of reading before the string.
    for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "every line ends with CR LF";
    juce::var document;
    ASSERT_TRUE(juce::JSON::parse(text, document).wasOk());
    EXPECT_EQ(document["format"].toString(), "Zarvo Drums user bank");
    EXPECT_EQ(static_cast<int>(document["version"]), 1);
    ASSERT_EQ(document["slots"].size(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(document["slots"][i]["name"].toString(), i == 7 ? "MY KIT" : "INIT");

    // The name was stored as "my kit" and comes back in upper case. The storing instance and one
    // that reads the file must agree on this, so cleaning has to reach both the memory and the
    // file.
    auto expected = namedKit("MY KIT");
    EXPECT_EQ(bank.getSlot(7), expected);
    const UserBank other;
    EXPECT_EQ(other.getSlot(7), expected);
    EXPECT_FALSE(other.isSlotEmpty(7));
    EXPECT_EQ(other.firstEmptySlot(), 0);

    // Only the bank and its lock file remain: the temporary file replaced the bank.
    juce::StringArray names;
    for (const auto& entry : folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*"))
        names.add(entry.getFileName());
    // Sorting makes the result independent of directory order. The comparison is case-sensitive
    // and '.' comes before 'U', so the lock file is listed first.
    names.sort(false);
    EXPECT_EQ(names.joinIntoString("|"), ".User Bank.json.lock|User Bank.json");
}

TEST_F(UserBankTest, StoreRereadsTheFileFirst)
{
    UserBank first;
    // Both instances load before any file exists, so second knows nothing of the kit in slot 0. If
    // its store wrote just what it holds in memory, "ONE" would be lost.
    UserBank second;
    ASSERT_TRUE(first.store(0, namedKit("one")));
    ASSERT_TRUE(second.store(1, namedKit("two")));
    first.load();
    EXPECT_EQ(first.getSlotName(0), "ONE");
    EXPECT_EQ(first.getSlotName(1), "TWO");
}

TEST_F(UserBankTest, SlotsOutsideTheBankAreIgnoredOrClamped)
{
    UserBank bank;
    EXPECT_FALSE(bank.store(100, namedKit("A")));
    EXPECT_FALSE(bank.store(-1, namedKit("B")));
    EXPECT_FALSE(bankFile().exists());

    // Filling both end slots makes clamping visible: a read of slot -5 gives slot 0, and one of
    // 250 gives slot 99. Writes are not clamped, since that would overwrite a kit the caller never
    // named.
    ASSERT_TRUE(bank.store(0, namedKit("first")));
    ASSERT_TRUE(bank.store(99, namedKit("last")));
    EXPECT_FALSE(bank.isSlotEmpty(-1));
    EXPECT_EQ(bank.getSlotName(-5), "FIRST");
    EXPECT_EQ(bank.getSlotName(250), "LAST");
    EXPECT_EQ(bank.getSlot(250).name, "LAST");
}

TEST_F(UserBankTest, StoringUnderTheInitNameLeavesTheSlotEmpty)
{
    UserBank bank;
    // Blanks trim to nothing and become "INIT", and "init" turns into it in upper case. A slot
    // counts as empty by its name alone: this kit has tempo 200 and a channel name, yet its slot
    // is free for the next store.
    ASSERT_TRUE(bank.store(0, namedKit("  ")));
    ASSERT_TRUE(bank.store(1, namedKit("init")));
    EXPECT_TRUE(bank.isSlotEmpty(0));
    EXPECT_TRUE(bank.isSlotEmpty(1));
    EXPECT_EQ(bank.firstEmptySlot(), 0);
}

TEST_F(UserBankTest, FirstEmptySlotSkipsUsedSlots)
{
    UserBank bank;
    for (int slot = 0; slot < 3; ++slot)
        ASSERT_TRUE(bank.store(slot, namedKit("K" + juce::String(slot))));
    EXPECT_EQ(bank.firstEmptySlot(), 3);

    // A full bank is written straight to the file, which avoids 100 stores. With no slot left the
    // answer is -1, so callers must check it before using it as an index.
    juce::Array<juce::var> kits;
    for (int i = 0; i < 100; ++i)
        kits.add(zarvo::writeKitJson(namedKit("FULL")));
    writeSlots(kits);
    bank.load();
    EXPECT_EQ(bank.firstEmptySlot(), -1);
}

TEST_F(UserBankTest, LoadsAtMostAHundredSlotsAndCleansNames)
{
    juce::Array<juce::var> kits;
    // Entries 100 to 119 lie past the last slot and are dropped, while S99 still lands in slot 99.
    for (int i = 0; i < 120; ++i)
        kits.add(zarvo::writeKitJson(namedKit("S" + juce::String(i))));
    kits.set(0, zarvo::writeKitJson(namedKit(juce::String::fromUTF8("kick/snare \xc3\xa9\xc3\xa9"))));
    // Two entries that cannot become kits: one with five channels, and a plain number. Each leaves
    // its own slot empty, even though the first has a name, and the neighbours keep their
    // positions.
    kits.set(1, juce::JSON::parse(R"({"name": "FIVE", "channels": [{}, {}, {}, {}, {}]})"));
    kits.set(2, juce::var { 12 });
    writeSlots(kits);

    const UserBank bank;
    EXPECT_EQ(bank.getSlotName(0), "KICK/SNARE ");
    EXPECT_TRUE(bank.isSlotEmpty(1));
    EXPECT_TRUE(bank.isSlotEmpty(2));
    EXPECT_EQ(bank.getSlotName(3), "S3");
    EXPECT_EQ(bank.getSlot(99), namedKit("S99"));

    // A short list is also accepted. Its three entries fill slots 0 to 2, and slots 3 to 99 become
    // empty.
    kits.resize(3);
    kits.set(1, zarvo::writeKitJson(namedKit("ONE")));
    writeSlots(kits);
    const UserBank small;
    EXPECT_EQ(small.getSlotName(1), "ONE");
    for (int slot = 3; slot < 100; ++slot)
        EXPECT_TRUE(small.isSlotEmpty(slot));
}

TEST_F(UserBankTest, DamagedFileIsKeptAsideBeforeAStoreReplacesIt)
{
    // Three ways to be damaged: text that is not JSON, arrays nested 100 deep, and valid JSON
    // whose "slots" is an object instead of an array.
    const juce::String nested = juce::String::repeatedString("[", 100) + juce::String::repeatedString("]", 100);
    const juce::StringArray damaged { "{ this is not JSON", nested, R"({"slots": {"0": {}}})" };
    for (int i = 0; i < damaged.size(); ++i) {
        ASSERT_TRUE(bankFile().replaceWithText(damaged[i]));
        UserBank bank;
        EXPECT_EQ(bank.getFileState(), UserBank::FileState::damaged);
        EXPECT_EQ(bank.firstEmptySlot(), 0) << "a damaged file loads as an empty bank";
        EXPECT_EQ(bankFile().loadFileAsString(), damaged[i]) << "loading alone moves nothing";

        const auto result = bank.store(3, namedKit("NEW"));
        ASSERT_TRUE(result);
        // The folder is not emptied between rounds, so earlier copies are still there and the
        // number goes up: "(unreadable)", then "(unreadable 2)", then "(unreadable 3)". No copy
        // may overwrite an older one.
        const auto kept = folder.getChildFile(i == 0 ? "User Bank (unreadable).json"
                                                     : "User Bank (unreadable " + juce::String(i + 1) + ").json");
        EXPECT_EQ(result.keptCopy, kept);
        EXPECT_EQ(kept.loadFileAsString(), damaged[i]);
        UserBank reread;
        EXPECT_EQ(reread.getFileState(), UserBank::FileState::read);
        EXPECT_EQ(reread.getSlotName(3), "NEW");
    }
}

TEST_F(UserBankTest, LoadSaysWhatItFound)
{
    UserBank bank;
    EXPECT_EQ(bank.load(), UserBank::FileState::missing);
    ASSERT_TRUE(bank.store(0, namedKit("A")));
    EXPECT_EQ(bank.load(), UserBank::FileState::read);
    // Valid JSON, but an array at the top level holds no "slots", so the content counts as
    // damaged.
    ASSERT_TRUE(bankFile().replaceWithText("[]"));
    EXPECT_EQ(bank.load(), UserBank::FileState::damaged);
    // A folder in the file's place exists but gives no text to judge. That is unreadable, not
    // missing or damaged, and the difference matters: a damaged file is moved aside by a store, an
    // unreadable one makes the store refuse.
    ASSERT_TRUE(bankFile().deleteFile());
    ASSERT_TRUE(bankFile().createDirectory());
    EXPECT_EQ(bank.load(), UserBank::FileState::unreadable);
    EXPECT_EQ(bank.getFileState(), UserBank::FileState::unreadable);
}

// A bank file with one invalid byte in one kit and a U+0000 in another: only those
// characters change, and a store keeps every other name as it was.
TEST_F(UserBankTest, BadTextInOneKitStaysInThatKit)
{
    juce::Array<juce::var> kits;
    auto cafe = namedKit("CAFE");
    cafe.channelNames[0] = juce::String::fromUTF8("caf\xc3\xa9");
    auto broken = namedKit("BROKEN");
    // '@' holds the place of the bad characters while the JSON is produced. They are patched into
    // the finished text below, because a juce::String cannot carry a raw 0xFF byte or an embedded
    // zero.
    broken.channelNames[0] = "x@y";
    auto nul = namedKit("NUL@KIT");
    nul.channelNames[3] = "Ki@ck";
    for (const auto& kit : { cafe, broken, nul })
        kits.add(zarvo::writeKitJson(kit));
    auto text = juce::JSON::toString(kits).toStdString();
    // The replaced lengths 3, 7 and 5 are those of the placeholder texts. 0xFF never occurs in
    // UTF-8, whereas the doubled backslash writes the six characters of a JSON escape, which the
    // parser turns into U+0000.
    text.replace(text.find("x@y"), 3, "x\xffy");
    text.replace(text.find("NUL@KIT"), 7, "NUL\\u0000KIT");
    text.replace(text.find("Ki@ck"), 5, "Ki\\u0000ck");
    const auto document = "{\"slots\": " + text + "}";
    // Written as raw bytes, since going through a juce::String would not keep the invalid byte.
    ASSERT_TRUE(bankFile().replaceWithData(document.data(), document.size()));

    const auto expectKits = [&](const UserBank& bank) {
        EXPECT_EQ(bank.getSlot(0), cafe);
        EXPECT_EQ(bank.getSlot(1).channelNames[0], juce::String::fromUTF8("x\xef\xbf\xbdy"));
        EXPECT_EQ(bank.getSlot(2).name, "NULKIT");
        EXPECT_EQ(bank.getSlot(2).channelNames[3], "Kick");
    };
    UserBank bank;
    EXPECT_EQ(bank.getFileState(), UserBank::FileState::read);
    expectKits(bank);
    // The store rereads the file and writes all slots again, so the fresh instance below shows
    // that the repaired names survive a round trip and nothing else changed.
    ASSERT_TRUE(bank.store(3, namedKit("NEXT")));
    EXPECT_EQ(bank.getSlot(3).name, "NEXT");
    expectKits(UserBank {});
}

TEST_F(UserBankTest, StaleTemporaryFilesGoAtTheNextStore)
{
    // Backdates the file, so no test has to wait for it to age. EXPECT is used because ASSERT
    // needs a function that returns void, and this one returns the file.
    const auto make = [this](const char* name, int ageSeconds) {
        const auto file = folder.getChildFile(name);
        EXPECT_TRUE(file.replaceWithText("{"));
        EXPECT_TRUE(file.setLastModificationTime(juce::Time::getCurrentTime() - juce::RelativeTime::seconds(ageSeconds)));
        return file;
    };
    // The limit lies between 5 and 120 seconds. Age alone is not enough: "tempest" and the "Update
    // Check" file are an hour old but do not match the bank's own temporary names, so they stay.
    const auto stale = make(".User Bank_temp8a3f09c1.json", 120);
    const auto staleNumbered = make(".User Bank_temp1f2 2.json", 3600);
    const auto young = make(".User Bank_temp77e0.json", 5);
    const auto unrelated = make(".User Bank_tempest.json", 3600);
    const auto otherFile = make(".Update Check_temp8a3f09c1.json", 3600);
    UserBank bank;
    ASSERT_TRUE(bank.store(0, namedKit("A")));
    EXPECT_FALSE(stale.exists());
    EXPECT_FALSE(staleNumbered.exists());
    EXPECT_TRUE(young.exists()) << "may belong to a write in progress";
    EXPECT_TRUE(unrelated.exists());
    EXPECT_TRUE(otherFile.exists());
}

// Stores in a second process, as an unprivileged user when the tests run as root so
// that file permissions apply to it. Gives the helper's exit code: 0 when the store
// wrote the file, else 10 + the store's error.
class UserBankChildTest : public UserBankTest {
protected:
    // The folder goes to "nobody" before anything is stored, because the child needs write access
    // to create and replace files in it. The store then creates both the bank and its lock file,
    // which letChildLock needs to exist.
    void SetUp() override
    {
        UserBankTest::SetUp();
        if (::geteuid() == 0) {
            const auto* nobody = ::getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            ASSERT_EQ(::chown(folder.getFullPathName().toRawUTF8(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        UserBank bank;
        ASSERT_TRUE(bank.store(0, namedKit("KEEP ME")));
        before = bankFile().loadFileAsString();
        letChildLock();
    }

    // The lock file a store here creates belongs to this user; the child must open it.
    void letChildLock() const
    {
        // Set with chmod, as a mode given at creation would be reduced by the umask.
        ASSERT_EQ(::chmod(lockFile().getFullPathName().toRawUTF8(), 0666), 0);
    }

    juce::File lockFile() const { return folder.getChildFile(".User Bank.json.lock"); }

    static int storeInChild()
    {
        juce::ChildProcess child;
        // Slot 5, one slot, one round, so a successful store leaves the kit "P5R0". The path to
        // the helper comes from the build. -1 means that it did not start or did not end within a
        // minute.
        const juce::StringArray command { ZARVO_USER_BANK_STORE, "5", "1", "1", "unprivileged" };
        if (!child.start(command, 0) || !child.waitForProcessToFinish(60000))
            return -1;
        return static_cast<int>(child.getExitCode());
    }

    // The offset keeps store errors apart from the helper's own codes 2 and 3.
    static int exitCodeFor(UserBank::StoreError error) { return 10 + static_cast<int>(error); }

    // The folder holds the bank file, unchanged, and the given other entries only.
    void expectBankUnchangedBeside(const juce::String& others)
    {
        EXPECT_EQ(bankFile().loadFileAsString(), before);
        juce::StringArray names;
        for (const auto& entry : folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*"))
            names.add(entry.getFileName());
        names.sort(false);
        // The others must sort before "User Bank.json", as names starting with a dot do.
        EXPECT_EQ(names.joinIntoString("|"), others + "|User Bank.json");
    }

    juce::String before;
};

TEST_F(UserBankChildTest, StoreWithoutTheLockWritesNothing)
{
    const auto lockFile = this->lockFile();
    // Placed beside the test folder, not in it, so the listing in expectBankUnchangedBeside does
    // not see it. TearDown does not reach it either, so the loop deletes it.
    const auto target = folder.getSiblingFile(folder.getFileName() + "-target");
    struct Case {
        const char* name;
        std::function<void()> obstruct;
    };
    // Lives outside the lambda that fills it, so the lock is still held while the child tries to
    // get it.
    std::unique_ptr<zarvo::platform::FileLock> holder;
    const Case cases[] = {
        { "lock file not writable", [&] { ASSERT_TRUE(lockFile.setReadOnly(true)); } },
        { "lock path a folder", [&] { ASSERT_TRUE(lockFile.deleteFile() && lockFile.createDirectory()); } },
        { "lock path a pipe", [&] { ASSERT_TRUE(lockFile.deleteFile());
                                    // Opening a pipe can block until the other end is opened. A
                                    // child stuck there would give -1 after a minute instead of
                                    // the expected code.
                                    ASSERT_EQ(::mkfifo(lockFile.getFullPathName().toRawUTF8(), 0666), 0); } },
        { "lock path a link", [&] { ASSERT_TRUE(lockFile.deleteFile() && target.create());
                                    // The link leads to an existing file that could be locked, so
                                    // the refusal shows that the link itself is rejected.
                                    ASSERT_TRUE(target.createSymbolicLink(lockFile, true)); } },
        { "lock held past the wait", [&] {
              holder = std::make_unique<zarvo::platform::FileLock>(lockFile, 0);
              ASSERT_TRUE(holder->isLocked()); } },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        ASSERT_TRUE(lockFile.existsAsFile());
        item.obstruct();
        EXPECT_EQ(storeInChild(), exitCodeFor(UserBank::StoreError::lockUnavailable));
        expectBankUnchangedBeside(".User Bank.json.lock");
        // The lock is released and the obstacle removed, then a store builds a new lock file,
        // which again needs its mode opened for the child. Storing the same kit in slot 0 also
        // keeps the bank equal to before, which the next round compares against.
        holder.reset();
        ASSERT_TRUE(lockFile.deleteRecursively() && target.deleteFile());
        ASSERT_TRUE(UserBank {}.store(0, namedKit("KEEP ME"))) << "the lock works again";
        letChildLock();
    }
    // The same call works once nothing is in the way, so the failures above came from the
    // obstacles and not from the child's setup.
    EXPECT_EQ(storeInChild(), 0);
    EXPECT_EQ(UserBank {}.getSlotName(5), "P5R0");
}

TEST_F(UserBankChildTest, UnreadableFileIsNeverReplaced)
{
    // Mode 0 does not stop root from reading, which is why the store runs in the child. The mode
    // is restored before the comparison, as that reads the file from this process.
    ASSERT_EQ(::chmod(bankFile().getFullPathName().toRawUTF8(), 0), 0);
    EXPECT_EQ(storeInChild(), exitCodeFor(UserBank::StoreError::unreadable));
    ASSERT_EQ(::chmod(bankFile().getFullPathName().toRawUTF8(), 0644), 0);
    expectBankUnchangedBeside(".User Bank.json.lock");

    // A folder at the bank's path cannot be read either, whoever runs.
    ASSERT_TRUE(bankFile().deleteFile() && bankFile().createDirectory());
    UserBank bank;
    EXPECT_EQ(bank.getFileState(), UserBank::FileState::unreadable);
    const auto result = bank.store(5, namedKit("LOST?"));
    EXPECT_EQ(result.error, UserBank::StoreError::unreadable);
    EXPECT_TRUE(bank.isSlotEmpty(5)) << "a refused store leaves the slots as they were";
    EXPECT_TRUE(bankFile().isDirectory());
    // A direct save refuses too, so going around store cannot replace a file that was not read.
    EXPECT_EQ(bank.save().error, UserBank::StoreError::unreadable);
}

TEST_F(UserBankTest, ConcurrentStoresFromProcessesAndThreadsKeepEveryKit)
{
    // Five writers get ten slots each: the children 0 to 29, the threads 30 to 49. No slot has two
    // writers, so a missing kit means that one store overwrote another's work.
    constexpr int slotsEach = 10;
    constexpr int rounds = 2;
    std::vector<std::unique_ptr<juce::ChildProcess>> children;
    for (int child = 0; child < 3; ++child) {
        children.push_back(std::make_unique<juce::ChildProcess>());
        const juce::StringArray command { ZARVO_USER_BANK_STORE, juce::String(child * slotsEach),
                                          juce::String(slotsEach), juce::String(rounds) };
        ASSERT_TRUE(children.back()->start(command, 0));
    }
    // Each thread has its own UserBank, so they meet only at the file, and the lock must also hold
    // between threads of one process. first is copied because this call returns while the thread
    // still runs.
    const auto storeInThread = [](int first) {
        return std::thread([first] {
            UserBank bank;
            for (int round = 0; round < rounds; ++round)
                for (int slot = first; slot < first + slotsEach; ++slot) {
                    Kit kit;
                    kit.name = "P" + juce::String(slot) + "R" + juce::String(round);
                    kit.echoTempo = slot;
                    bank.store(slot, kit);
                }
        });
    };
    auto a = storeInThread(3 * slotsEach);
    auto b = storeInThread(4 * slotsEach);
    // Both threads are joined before the next ASSERT. Leaving the test early with a joinable
    // std::thread would end the whole process.
    a.join();
    b.join();
    for (auto& child : children) {
        ASSERT_TRUE(child->waitForProcessToFinish(60000));
        EXPECT_EQ(child->getExitCode(), 0u);
    }

    const UserBank bank;
    for (int slot = 0; slot < 5 * slotsEach; ++slot) {
        // The last round wins, so slot 12 must be "P12R1". The tempo equals the slot number, which
        // shows that the kit's content arrived with its name.
        EXPECT_EQ(bank.getSlotName(slot), "P" + juce::String(slot) + "R" + juce::String(rounds - 1));
        EXPECT_EQ(bank.getSlot(slot).echoTempo, slot);
    }
    EXPECT_EQ(bank.firstEmptySlot(), 5 * slotsEach);
}

TEST_F(UserBankTest, FileLocationFollowsTheTestFolderOnlyWhenAbsolute)
{
    EXPECT_EQ(UserBank::getFile(), bankFile());
    const auto standard = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
                              .getChildFile("Orvane Bramwyn/Zarvo Drums/User Bank.json");
    // None of these is an absolute path on this platform, not even the drive letter form, so the
    // standard location is used. The variable is read at each call, which is why a change takes
    // effect at once.
    for (const char* value : { "relative/folder", "", "C:\\data" }) {
        ::setenv("ZARVO_DRUMS_TEST_DATA_DIR", value, 1);
        EXPECT_EQ(UserBank::getFile(), standard) << value;
    }
    ::unsetenv("ZARVO_DRUMS_TEST_DATA_DIR");
    EXPECT_EQ(UserBank::getFile(), standard);
}

TEST_F(UserBankTest, SaveCreatesTheFolder)
{
    // Neither "a" nor "b" exists yet, so the store has to create both levels before it can place
    // its lock and bank files. They lie inside the test folder, so TearDown removes them with it.
    const auto nestedFolder = folder.getChildFile("a/b");
    ::setenv("ZARVO_DRUMS_TEST_DATA_DIR", nestedFolder.getFullPathName().toRawUTF8(), 1);
    UserBank bank;
    ASSERT_TRUE(bank.store(42, namedKit("deep")));
    EXPECT_TRUE(nestedFolder.getChildFile("User Bank.json").existsAsFile());
    EXPECT_TRUE(bank.save());
    EXPECT_EQ(UserBank {}.getSlotName(42), "DEEP");
}

} // namespace
