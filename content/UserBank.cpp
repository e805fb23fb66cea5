#include "content/UserBank.h"

#include "content/CheckedJson.h"
#include "content/KitJson.h"
#include "content/NameCleaners.h"
#include "platform/DiskSync.h"
#include "platform/Environment.h"
#include "platform/FileLock.h"
#include "platform/UserDataFolder.h"

#include <algorithm>
#include <vector>

namespace {

const juce::String bankFileName { "User Bank.json" };
const juce::String bankFormat { "Zarvo Drums user bank" };
constexpr int bankVersion = 1;

// Long enough for any healthy holder (a store takes milliseconds); a holder that
// hangs beyond it must not stop the user from storing.
constexpr int storeLockTimeoutMs = 10000;

int clampSlot(int slot)
{
    return std::clamp(slot, 0, UserBank::numSlots - 1);
}

juce::File lockFileFor(const juce::File& bankFile)
{
    return bankFile.getSiblingFile("." + bankFile.getFileName() + ".lock");
}

// The "slots" array of a bank file, or null when the file is missing or unreadable.
// The returned var keeps the array alive.
juce::var readSlotList(const juce::File& file)
{
    const auto document = zarvo::readCheckedJsonFile(file);
    if (!document)
        return {};
    auto list = document->getProperty("slots", {});
    return list.isArray() ? list : juce::var {};
}

bool isUnreadable(const juce::File& file)
{
    return file.existsAsFile() && !readSlotList(file).isArray();
}

} // namespace

UserBank::UserBank()
{
    load();
}

void UserBank::load()
{
    loadFrom(getFile());
}

UserBank::FileState UserBank::loadFrom(const juce::File& file)
{
    std::vector<Kit> loaded(numSlots);
    FileState state = FileState::missing;
    if (file != juce::File {} && file.existsAsFile()) {
        state = FileState::unreadable;
        const auto slotList = readSlotList(file);
        if (const auto* list = slotList.getArray()) {
            state = FileState::read;
            const int count = std::min(list->size(), numSlots);
            for (int i = 0; i < count; ++i) {
                if (auto kit = zarvo::readKitJson(list->getReference(i))) {
                    kit->name = zarvo::cleanKitName(kit->name);
                    loaded[static_cast<size_t>(i)] = std::move(*kit);
                }
            }
        }
    }
    const juce::ScopedLock scope { lock };
    std::move(loaded.begin(), loaded.end(), slots.begin());
    return state;
}

bool UserBank::save()
{
    const auto file = getFile();
    if (file == juce::File {} || !file.getParentDirectory().createDirectory())
        return false;
    const zarvo::platform::FileLock fileLock { lockFileFor(file), storeLockTimeoutMs };
    if (isUnreadable(file) && !file.moveFileTo(unreadableCopyFor(file)))
        return false;
    return writeTo(file);
}

bool UserBank::writeTo(const juce::File& file) const
{
    juce::Array<juce::var> kits;
    kits.ensureStorageAllocated(numSlots);
    {
        const juce::ScopedLock scope { lock };
        for (const auto& kit : slots)
            kits.add(zarvo::writeKitJson(kit));
    }
    auto* members = new juce::DynamicObject();
    const juce::var document { members };
    members->setProperty("format", bankFormat);
    members->setProperty("version", bankVersion);
    members->setProperty("slots", kits);
    // JUCE's multi-line layout already ends its lines with CR LF.
    const auto text = juce::JSON::toString(document, false);

    const auto folder = file.getParentDirectory();
    if (!folder.createDirectory())
        return false;
    const juce::TemporaryFile temporary { file, juce::TemporaryFile::useHiddenFile };
    {
        juce::FileOutputStream out { temporary.getFile() };
        if (!out.openedOk() || !out.writeText(text, false, false, nullptr))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    if (!zarvo::platform::syncToDisk(temporary.getFile()) || !temporary.overwriteTargetFileWithTemporary())
        return false;
    zarvo::platform::syncToDisk(folder);
    return true;
}

bool UserBank::store(int slot, const Kit& kit)
{
    if (slot < 0 || slot >= numSlots)
        return false;
    const auto file = getFile();
    const bool haveFolder = file != juce::File {} && file.getParentDirectory().createDirectory();
    // Held from the re-read to the write, so a store elsewhere cannot slip in between.
    // Should it not be had in time, storing anyway beats dropping the user's kit.
    const zarvo::platform::FileLock fileLock { haveFolder ? lockFileFor(file) : juce::File {},
                                               storeLockTimeoutMs };
    const auto state = loadFrom(file);
    {
        const juce::ScopedLock scope { lock };
        auto& target = slots[static_cast<size_t>(slot)];
        target = kit;
        target.name = zarvo::cleanKitName(kit.name);
    }
    if (!haveFolder)
        return false;
    if (state == FileState::unreadable && !file.moveFileTo(unreadableCopyFor(file)))
        return false;
    return writeTo(file);
}

int UserBank::firstEmptySlot() const
{
    for (int i = 0; i < numSlots; ++i)
        if (isSlotEmpty(i))
            return i;
    return -1;
}

bool UserBank::isSlotEmpty(int slot) const
{
    return getSlotName(slot) == kInitKitName;
}

Kit UserBank::getSlot(int slot) const
{
    const juce::ScopedLock scope { lock };
    return slots[static_cast<size_t>(clampSlot(slot))];
}

juce::String UserBank::getSlotName(int slot) const
{
    const juce::ScopedLock scope { lock };
    return slots[static_cast<size_t>(clampSlot(slot))].name;
}

juce::File UserBank::getFile()
{
    const auto testFolder = zarvo::platform::environmentVariable("ZARVO_DRUMS_TEST_DATA_DIR");
    if (testFolder.isNotEmpty() && zarvo::platform::isAbsolutePath(testFolder))
        return juce::File { testFolder }.getChildFile(bankFileName);
    const auto base = zarvo::platform::userApplicationDataFolder();
    if (base == juce::File {})
        return {};
    return base.getChildFile("Orvane Bramwyn").getChildFile("Zarvo Drums").getChildFile(bankFileName);
}

juce::File UserBank::unreadableCopyFor(const juce::File& bankFile)
{
    const auto stem = bankFile.getFileNameWithoutExtension();
    const auto extension = bankFile.getFileExtension();
    auto copy = bankFile.getSiblingFile(stem + " (unreadable)" + extension);
    for (int number = 2; copy.exists() && number < 1000; ++number)
        copy = bankFile.getSiblingFile(stem + " (unreadable " + juce::String(number) + ")" + extension);
    return copy.getNonexistentSibling(true);
}
