/*
 * Runs the platform helpers against the real environment and file system of a POSIX host. Failures
 * are expected as plain values: an empty string, time 0, false or a lock that is not held. The
 * variable is unset again and the temporary files delete themselves, so no test depends on what
 * another left.
 */
#include "platform/DiskSync.h"
#include "platform/Environment.h"
#include "platform/FileLock.h"
#include "platform/FileTimes.h"
#include "platform/UserDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zarvo::platform {
namespace {

TEST(Environment, ReadsSetAndUnsetVariables)
{
    ::setenv("ZARVO_PLATFORM_TEST_VARIABLE", "/some/f\xc3\xb6lder", 1);
    // The bytes c3 b6 are one UTF-8 character, so the expected string must be built with fromUTF8.
    EXPECT_EQ(environmentVariable("ZARVO_PLATFORM_TEST_VARIABLE"), juce::String::fromUTF8("/some/f\xc3\xb6lder"));
    ::unsetenv("ZARVO_PLATFORM_TEST_VARIABLE");
    EXPECT_TRUE(environmentVariable("ZARVO_PLATFORM_TEST_VARIABLE").isEmpty());
}

TEST(Environment, OnlyPathsFromTheRootAreAbsolute)
{
    for (const char* path : { "/", "/tmp/zarvo", "//server/share" })
        EXPECT_TRUE(isAbsolutePath(path)) << path;
    // A backslash or drive letter is an ordinary part of a relative name here, and only a shell
    // expands the tilde.
    for (const char* path : { "", "data", "./data", "../data", "~/data", "C:\\data", "C:", "\\data" })
        EXPECT_FALSE(isAbsolutePath(path)) << path;
}

TEST(UserDataFolder, IsAbsolute)
{
    const auto folder = userApplicationDataFolder();
    ASSERT_NE(folder, juce::File {});
    EXPECT_TRUE(isAbsolutePath(folder.getFullPathName()));
}

TEST(FileTimes, ModificationTimeFollowsTheFile)
{
    const juce::TemporaryFile temporary;
    const auto& file = temporary.getFile();
    // TemporaryFile has only chosen a name so far; the file does not exist until text is written.
    EXPECT_EQ(modificationTimeMs(file), 0);
    ASSERT_TRUE(file.replaceWithText("x"));
    const juce::Time stamp { 2021, 4, 5, 6, 7, 8, 0 }; // setting stamps has whole seconds
    ASSERT_TRUE(file.setLastModificationTime(stamp));
    EXPECT_EQ(modificationTimeMs(file), stamp.toMilliseconds());
}

TEST(FileLock, ExcludesASecondHolderUntilReleased)
{
    const juce::TemporaryFile temporary { ".lock" };
    const auto& lockFile = temporary.getFile();
    {
        const FileLock first { lockFile, 0 };
        ASSERT_TRUE(first.isLocked());
        // Both locks belong to one process, so the exclusion must also work within a process.
        const FileLock second { lockFile, 50 };
        EXPECT_FALSE(second.isLocked());
    }
    // The block's end has destroyed the first lock, which is what frees the file for this one.
    const FileLock third { lockFile, 0 };
    EXPECT_TRUE(third.isLocked());
    EXPECT_FALSE(FileLock(juce::File {}, 0).isLocked());
}

TEST(DiskSync, SyncsFilesAndFoldersThatExist)
{
    const juce::TemporaryFile temporary;
    // Nothing has been written under this name yet, so there is no file to sync.
    EXPECT_FALSE(syncToDisk(temporary.getFile()));
    ASSERT_TRUE(temporary.getFile().replaceWithText("x"));
    EXPECT_TRUE(syncToDisk(temporary.getFile()));
    EXPECT_TRUE(syncToDisk(temporary.getFile().getParentDirectory()));
}

} // namespace
} // namespace zarvo::platform
