#pragma once

#include "content/Kit.h"

#include <juce_core/juce_core.h>

#include <array>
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

    UserBank();

    UserBank(const UserBank&) = delete;
    UserBank& operator=(const UserBank&) = delete;

    // Replaces all slots with the file's content; a missing or unreadable file, or
    // a document without a "slots" array, gives 100 empty slots.
    void load();

    // Writes all slots to the file through a hidden temporary file that replaces it.
    // Returns whether the file was replaced.
    bool save();

    // Re-reads the file, puts the kit (its name cleaned) into the slot and writes the
    // file, all under a lock shared with other instances and processes, so concurrent
    // stores into other slots are kept. A bank file that exists but cannot be read is
    // first moved aside (see unreadableCopyFor) rather than overwritten; when that is
    // impossible nothing is written and only memory holds the kit. Slots outside
    // 0..99 are ignored. Returns whether the file was written.
    bool store(int slot, const Kit& kit);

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

    // Where an unreadable bank file is kept: "User Bank (unreadable).json" beside it,
    // then "User Bank (unreadable 2).json" and so on when that name is taken.
    static juce::File unreadableCopyFor(const juce::File& bankFile);

private:
    using Slots = std::vector<Kit>;

    void replaceSlots(Slots kits);
    Slots copySlots() const;

    juce::CriticalSection lock;
    std::array<Kit, numSlots> slots {};
};
