#pragma once

#include <array>
#include <cstdint>

namespace zarvo {

// One click type: loudness, excitation filter, envelopes and tone sweep.
struct ClickTypeRow {
    int32_t scale;         // Q15 loudness of the type
    int32_t b0;            // filter gain on the current excitation
    int32_t b1;            // filter gain on the previous excitation
    int32_t a1;            // filter feedback on the previous output
    int32_t ampDecay;      // per-step factor of the noise and tone amplitudes
    int32_t pulseLength;   // initial pulse counter; odd sounds a pulse, larger is longer
    int32_t baseIncrement; // tone phase increment at rest
    int32_t sweep1;        // first tone's sweep depth
    int32_t sweep2;        // second tone's extra sweep depth
    int32_t sweepDecay;    // per-step factor of the sweep envelope
};

// The 36 click types N1..N9, P1..P9, PH1..PH9 and C1..C9, indexed by click_type.
struct ClickTable {
    static constexpr int32_t typeCount = 36;
    std::array<ClickTypeRow, typeCount> rows{};
};

// The one shared table, built on the first call (thread-safe).
const ClickTable& clickTable();

} // namespace zarvo
