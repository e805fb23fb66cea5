#pragma once

#include "engine/EchoTiming.h"
#include "engine/EngineLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zarvo {

// One channel's open echo: each time it falls due the channel is re-triggered.
struct EchoEntry {
    int32_t channel = 0;
    int32_t level = 0;   // Q15 level the next repeat is derived from
    int32_t repeats = 0; // -1 decaying, else repeats still to come
    int32_t pitchOffset = 0;
    uint64_t due = 0;    // ticks as 32.32 fixed point
};

// A repeat to start as an echo hit in this tick.
struct EchoRepeat {
    int32_t channel = 0;
    int32_t level = 0;
    int32_t pitchOffset = 0;
};

// Channel settings read when a repeat falls due.
struct EchoChannelSettings {
    std::array<int32_t, numChannels> feedback{};
    std::array<int32_t, numChannels> amount{};
};

// Due times are 32.32 tick counts that wrap; they are compared by signed difference.
constexpr bool isDue(uint64_t due, uint64_t now) { return static_cast<int64_t>(due - now) <= 0; }

// Open echoes in the order they were opened, at most `capacity`; the oldest goes first
// when a new one would overflow. Never allocates after construction.
class EchoQueue {
public:
    static constexpr size_t capacity = 256;

    EchoQueue();

    void push(const EchoEntry& entry);
    bool isDue(uint64_t now, int32_t channel) const;
    void removeChannel(int32_t channel);

    // Repeats every due entry, appending what sounds to `repeats` (reserved by the
    // caller for `capacity` entries); entries that live on move behind the others.
    void advance(uint64_t now, const EchoChannelSettings& settings, const EchoClock& clock,
                 std::vector<EchoRepeat>& repeats);

    bool empty() const { return entries.empty(); }
    // Whether some entry is due at `now` (advance has work).
    bool anyDue(uint64_t now) const { return !entries.empty() && zarvo::isDue(earliest, now); }
    const std::vector<EchoEntry>& queued() const { return entries; }

private:
    void findEarliest();

    std::vector<EchoEntry> entries;
    std::vector<EchoEntry> scratch;
    uint64_t earliest = 0; // no later than the earliest due time; most ticks need no scan
};

} // namespace zarvo
