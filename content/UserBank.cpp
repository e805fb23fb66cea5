#include "content/UserBank.h"

#include "content/AtomicJsonFile.h"
#include "content/CheckedJson.h"
#include "content/KitJson.h"
#include "content/NameCleaners.h"
#include "platform/Environment.h"
#include "platform/FileLock.h"
#include "platform/UserDataFolder.h"

#include <algorithm>

namespace {

const juce::String bankFileName { "User Bank.json" };
const juce::String bankFormat { "Zarvo Drums user bank" };
constexpr int bankVersion = 1;

// Long enough for any healthy holder (a store takes milliseconds); a holder that
// hangs beyond it must not stop the user from storing.
constexpr int fileLockTimeoutMs = 10000;

enum class FileState { missing, read, unreadable };

int clampSlot(int slot)
{
    return std::clamp(slot, 0, UserBank::numSlots - 1);
}

juce::File lockFileFor(const juce::File& bankFile)
{
    return bankFile.getSiblingFile("." + bankFile.getFileName() + ".lock");
}

// The "slots" array of a bank file, or a void var when the file is missing or
// unreadable (too large, too deep, not JSON, or without a "slots" array).
juce::var readSlotList(const juce::File& file)
{
    const auto document = zarvo::readCheckedJsonFile(file);
    if (!document)
        return {};
    auto list = document->getProperty("slots", {});
    return list.isArray() ? list : juce::var {};
}

// The 100 kits a bank file holds; slots it does not fill are empty.
std::vector<Kit> readKits(const juce::File& file, FileState& state)
{
    std::vector<Kit> kits(UserBank::numSlots);
    state = FileState::missing;
    if (file == juce::File {} || !file.existsAsFile())
        return kits;
    const auto slotList = readSlotList(file);
    const auto* list = slotList.getArray();
    state = list != nullptr ? FileState::read : FileState::unreadable;
    const int count = list != nullptr ? std::min(list->size(), UserBank::numSlots) : 0;
    for (int i = 0; i < count; ++i) {
        if (auto kit = zarvo::readKitJson(list->getReference(i))) {
            kit->name = zarvo::cleanKitName(kit->name);
            kits[static_cast<size_t>(i)] = std::move(*kit);
        }
    }
    return kits;
}

bool isUnreadable(const juce::File& file)
{
    return file.existsAsFile() && !readSlotList(file).isArray();
}

// Writes the bank document through a hidden temporary file beside the bank, so the
// bank is always either the old or the complete new file.
bool writeKits(const juce::File& file, const std::vector<Kit>& kits)
{
    juce::Array<juce::var> kitObjects;
    kitObjects.ensureStorageAllocated(static_cast<int>(kits.size()));
    for (const auto& kit : kits)
        kitObjects.add(zarvo::writeKitJson(kit));
    auto* members = new juce::DynamicObject();
    const juce::var document { members };
    members->setProperty("format", bankFormat);
    members->setProperty("version", bankVersion);
    members->setProperty("slots", kitObjects);
    return zarvo::writeJsonFileAtomically(file, document);
}

// Before a bank file that cannot be read is replaced, it is moved aside: the user's
// kits may still be recoverable from it by hand.
bool keepIfUnreadable(const juce::File& file, FileState state)
{
    return state != FileState::unreadable || file.moveFileTo(UserBank::unreadableCopyFor(file));
}

} // namespace

UserBank::UserBank()
{
    load();
}

void UserBank::load()
{
    FileState state;
    replaceSlots(readKits(getFile(), state));
}

bool UserBank::save()
{
    const auto file = getFile();
    if (file == juce::File {} || !file.getParentDirectory().createDirectory())
        return false;
    const auto kits = copySlots();
    const zarvo::platform::FileLock fileLock { lockFileFor(file), fileLockTimeoutMs };
    const auto state = isUnreadable(file) ? FileState::unreadable : FileState::read;
    return keepIfUnreadable(file, state) && writeKits(file, kits);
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
                                               fileLockTimeoutMs };
    FileState state;
    auto kits = readKits(file, state);
    auto& target = kits[static_cast<size_t>(slot)];
    target = kit;
    target.name = zarvo::cleanKitName(kit.name);
    // The file is written from this copy, not from the slots, so a load on another
    // thread meanwhile cannot take the new kit out of what is written.
    replaceSlots(kits);
    return haveFolder && keepIfUnreadable(file, state) && writeKits(file, kits);
}

void UserBank::replaceSlots(Slots kits)
{
    const juce::ScopedLock scope { lock };
    std::move(kits.begin(), kits.end(), slots.begin());
}

UserBank::Slots UserBank::copySlots() const
{
    const juce::ScopedLock scope { lock };
    return { slots.begin(), slots.end() };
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
