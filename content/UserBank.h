#pragma once

#include "content/Kit.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <vector>

// The USER bank: 100 kits of the user's own, shared by every instance on the machine
// through one file, "User Bank.json". The slots in memory are only a cache of the
// file: it is read at construction, before every store and whenever a caller wants
// the current content, and written whole at every store. A slot is empty exactly
// when its kit is named "INIT". Any thread may call; one lock guards the slots and
// is never held while the file is read or written.
class UserBank {
public:
    static constexpr int numSlots = 100;

    // What the last read of the bank file found.
    enum class FileState {
        missing,    // no file yet: an empty bank
        read,       // a bank was read
        unreadable, // the file exists but cannot be opened or read (its permissions, a
                    // folder at its path): it shows as empty and no store replaces it
        damaged,    // the file was read but is not a bank (broken, foreign, too large or
                    // too deep): it shows as empty, and the next store keeps it aside
                    // (unreadableCopyFor) before it writes a new one
    };

    // Why a store or save wrote nothing, or not everything.
    enum class StoreError {
        none,
        ignored,         // slot outside 0..99: nothing was read or written
        noFolder,        // the bank's folder cannot be found or created
        lockUnavailable, // another writer held the bank too long, or the lock file cannot
                         // be used: nothing was written
        unreadable,      // the bank file exists but cannot be read: it was left alone
        notKeptAside,    // a damaged bank file could not be moved aside: it was left alone
        writeFailed,     // the new file could not be written; the old one stays
    };

    struct StoreResult {
        StoreError error = StoreError::none;
        juce::File keptCopy; // where a damaged bank file was moved before the write, if it was

        explicit operator bool() const { return error == StoreError::none; }
    };

    UserBank();

    UserBank(const UserBank&) = delete;
    UserBank& operator=(const UserBank&) = delete;

    // Replaces all slots with the file's content; whatever keeps the file from being
    // read as a bank gives 100 empty slots, and the result says which case it was.
    FileState load();

    // What the last load or store found in the file.
    FileState getFileState() const { return fileState.load(); }

    // Writes all slots to the file through a hidden temporary file that replaces it,
    // under the same rules as store.
    StoreResult save();

    // Re-reads the file, puts the kit (its name cleaned) into the slot and writes the
    // file, all under a lock shared with other instances and processes, so concurrent
    // stores into other slots are kept. Without that lock nothing is read or written.
    // A bank file that cannot be read is never replaced; one that was read but is not
    // a bank is first moved aside (see unreadableCopyFor). Without the lock, or with an
    // unreadable file, the slots stay as they were; when a later step fails, memory
    // holds the kit until the next load. Slots outside 0..99 are ignored. Converts to
    // true when the file was written.
    StoreResult store(int slot, const Kit& kit);

    // The lowest empty slot, or -1 when all are in use.
    int firstEmptySlot() const;

    // These clamp the slot number to 0..99.
    bool isSlotEmpty(int slot) const;
    Kit getSlot(int slot) const;
    juce::String getSlotName(int slot) const;

    // "User Bank.json" in ZARVO_DRUMS_TEST_DATA_DIR when that holds an absolute path,
    // else in "Orvane Bramwyn/Zarvo Drums" in the per-user application-data folder.
    // An invalid File when the system gives no such folder. The folder need not exist.
    static juce::File getFile();

    // Where a damaged bank file is kept: "User Bank (unreadable).json" beside it, then
    // "User Bank (unreadable 2).json" and so on when that name is taken.
    static juce::File unreadableCopyFor(const juce::File& bankFile);

private:
    using Slots = std::vector<Kit>;

    static Slots readFile(const juce::File& file, FileState& state);
    static StoreResult replaceFile(const juce::File& file, FileState state, const Slots& kits);
    void replaceSlots(Slots kits);
    Slots copySlots() const;

    juce::CriticalSection lock;
    std::array<Kit, numSlots> slots {};
    std::atomic<FileState> fileState { FileState::missing };
};
