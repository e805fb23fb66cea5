#pragma once

#include <array>
#include <cstdint>

namespace zarvo {

// One hit waiting for its engine sample.
struct ProcessorEvent {
    int64_t time = 0;    // engine sample index at which the event is due
    int32_t channel = 0; // -1 for a MIDI note event, 0..5 for a channel trigger
    int32_t note = 0;
    int32_t velocity = 0;
    int32_t midiChannel = 0; // 1..16 for a MIDI note, 0 for a trigger
};

// Single-thread ring of events for the audio thread: 4096 entries, at most 4095
// held. A full ring drops the new event.
class EventRing {
public:
    static constexpr int capacity = 4096;

    // Returns the index written, or -1 when the ring was full.
    int push(const ProcessorEvent& event)
    {
        const int next = (write + 1) % capacity;
        if (next == read)
            return -1;
        const int index = write;
        events[static_cast<size_t>(index)] = event;
        write = next;
        return index;
    }

    bool empty() const { return read == write; }
    const ProcessorEvent& front() const { return events[static_cast<size_t>(read)]; }
    void pop() { read = (read + 1) % capacity; }
    void clear() { read = write = 0; }

private:
    std::array<ProcessorEvent, capacity> events {};
    int read = 0;
    int write = 0;
};

} // namespace zarvo
