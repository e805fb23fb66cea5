#pragma once

#include "engine/EngineLayout.h"
#include "engine/TriggerEvent.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zarvo {

// Fixed-size first-in first-out queue of triggers; never allocates.
class TriggerRing {
public:
    static constexpr size_t capacity = 256;

    bool push(const TriggerEvent& event);
    bool pop(TriggerEvent& event);
    size_t size() const { return count; }

private:
    std::array<TriggerEvent, capacity> events{};
    size_t head = 0;
    size_t count = 0;
};

// An echo of the timed control mode, due at a control step. Channel 6 marks a free slot.
struct EchoSlot {
    static constexpr int32_t freeChannel = numChannels;

    int32_t channel = freeChannel;
    int32_t repeats = 0;
    int32_t pitchOffset = 0;
    int32_t level = 0;
    uint16_t due = 0;
};

// State of the timed control mode, in which hits, echoes and slow updates run on
// fixed control clocks instead of at the tick they were asked for.
struct TimedControl {
    // Clock periods in 1/256 tick.
    static constexpr int64_t eventPeriod = 7800;
    static constexpr int64_t controlPeriod = 13001;
    static constexpr int64_t echoPeriod = 24375;

    bool queueTriggers = true;
    int64_t nextEvent = 0;
    int64_t nextControl = 0;
    int64_t nextEcho = 0;
    uint16_t controlStep = 0;
    uint16_t controlLimit = 3;
    TriggerRing queue;
    std::array<int32_t, numChannels> pendingVelocity{};
    std::array<int32_t, numChannels> pendingEchoLevel{};
    std::array<int32_t, numChannels> pendingEchoPitch{};
    std::array<EchoSlot, 256> slots{};
    uint8_t writeIndex = 0;
    uint8_t readIndex = 0;
};

} // namespace zarvo
