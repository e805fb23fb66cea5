#include "content/UserBank.h"

#include "content/AtomicJsonFile.h"
#include "content/CheckedJson.h"
#include "content/KitJson.h"
#include "content/NameCleaners.h"
#include "content/StaleTemporaryFiles.h"
#include "platform/Environment.h"
#include "platform/FileLock.h"
#include "platform/UserDataFolder.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const juce::String bankFileName { "User Bank.json" };
const juce::String bankFormat { "Zarvo Drums user bank" };
constexpr int bankVersion = 1;

// Long enough for any healthy holder (a store takes milliseconds). A store waits
// longer only while other writers keep replacing the bank; when nobody did for this
// long the holder is taken to hang, and the store is refused (the user is told)
// rather than risking a concurrent write.
constexpr int fileLockTimeoutMs = 10000;

int clampSlot(int slot)
{
    return std::clamp(slot, 0, UserBank::numSlots - 1);
}

juce::File lockFileFor(const juce::File& bankFile)
{
    return bankFile.getSiblingFile("." + bankFile.getFileName() + ".lock");
}

// Identifies one version of the bank file: each store replaces the file.
std::pair<juce::int64, juce::uint64> versionOf(const juce::File& file)
{
    return { file.getLastModificationTime().toMilliseconds(), file.getFileIdentifier() };
}

// The cross-process lock on the bank, or null when it cannot be had: the lock file
// cannot be used, or its holder kept it for fileLockTimeoutMs without the bank
// changing. A busy bank (many instances storing at once) is waited for.
std::unique_ptr<zarvo::platform::FileLock> lockBank(const juce::File& file)
{
    for (;;) {
        const auto version = versionOf(file);
        auto fileLock = std::make_unique<zarvo::platform::FileLock>(lockFileFor(file), fileLockTimeoutMs);
        if (fileLock->isLocked())
            return fileLock;
        if (versionOf(file) == version)
            return nullptr;
    }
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

} // namespace

UserBank::UserBank()
{
    load();
}

UserBank::FileState UserBank::load()
{
    FileState state;
    replaceSlots(readFile(getFile(), state));
    fileState = state;
    return state;
}

UserBank::StoreResult UserBank::save()
{
    const auto file = getFile();
    if (file == juce::File {} || !file.getParentDirectory().createDirectory())
        return { StoreError::noFolder, {} };
    const auto kits = copySlots();
    const auto fileLock = lockBank(file);
    if (fileLock == nullptr)
        return { StoreError::lockUnavailable, {} };
    FileState state;
    readFile(file, state);
    fileState = state;
    return replaceFile(file, state, kits);
}

UserBank::StoreResult UserBank::store(int slot, const Kit& kit)
{
    if (slot < 0 || slot >= numSlots)
        return { StoreError::ignored, {} };
    const auto file = getFile();
    if (file == juce::File {} || !file.getParentDirectory().createDirectory())
        return { StoreError::noFolder, {} };
    // Held from the re-read to the write, so a store elsewhere cannot slip in between.
    // Without it a concurrent store could silently drop kits, so nothing is written.
    const auto fileLock = lockBank(file);
    if (fileLock == nullptr)
        return { StoreError::lockUnavailable, {} };
    FileState state;
    auto kits = readFile(file, state);
    fileState = state;
    if (state == FileState::unreadable)
        return { StoreError::unreadable, {} };
    auto& target = kits[static_cast<size_t>(slot)];
    target = kit;
    target.name = zarvo::cleanKitName(kit.name);
    // The file is written from this copy, not from the slots, so a load on another
    // thread meanwhile cannot take the new kit out of what is written.
    replaceSlots(kits);
    return replaceFile(file, state, kits);
}

// The 100 kits the file holds (slots it does not fill are empty), and what was found.
UserBank::Slots UserBank::readFile(const juce::File& file, FileState& state)
{
    Slots kits(numSlots);
    state = FileState::missing;
    const auto read = zarvo::readJsonFile(file);
    const auto slotList = read.document.getProperty("slots", {});
    const auto* list = slotList.getArray();
    switch (read.status) {
        case zarvo::JsonFileStatus::missing: state = FileState::missing; break;
        case zarvo::JsonFileStatus::unreadable: state = FileState::unreadable; break;
        case zarvo::JsonFileStatus::invalid: state = FileState::damaged; break;
        case zarvo::JsonFileStatus::parsed: state = list != nullptr ? FileState::read : FileState::damaged; break;
    }
    const int count = list != nullptr ? std::min(list->size(), numSlots) : 0;
    for (int i = 0; i < count; ++i) {
        if (auto kit = zarvo::readKitJson(list->getReference(i))) {
            kit->name = zarvo::cleanKitName(kit->name);
            kits[static_cast<size_t>(i)] = std::move(*kit);
        }
    }
    return kits;
}

// Called under the file lock with what readFile found. A file that cannot be read is left
// alone; one that was read but is not a bank is moved aside first, since the user's
// kits may still be recoverable from it by hand.
UserBank::StoreResult UserBank::replaceFile(const juce::File& file, FileState state, const Slots& kits)
{
    StoreResult result;
    if (state == FileState::unreadable)
        return { StoreError::unreadable, {} };
    if (state == FileState::damaged) {
        result.keptCopy = unreadableCopyFor(file);
        if (!file.moveFileTo(result.keptCopy))
            return { StoreError::notKeptAside, {} };
    }
    zarvo::removeStaleTemporaryFiles(file);
    if (!writeKits(file, kits))
        result.error = StoreError::writeFailed;
    return result;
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
