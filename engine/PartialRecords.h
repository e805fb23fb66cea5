#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zarvo {

// The tuning and strike amplitudes of one partial-bank wave. Partial i runs at partial
// i-1 times (1 + ratio[i] / 32768), so ratios 1/n give a harmonic series.
struct PartialRecord {
    int32_t count = 0;       // partials struck by the wave
    int32_t pitchMode = 0;   // 1: tone_spectra detunes partial 1; 2: it stretches every step
    int32_t outputShift = 0;
    std::array<int16_t, 16> ratio{}; // entry 0 unused
    std::array<int16_t, 16> amplitude{};
};

// The record of a wave code: codes 0..20 their own, 27 (d9) the last, any other d1's.
const PartialRecord& partialRecordFor(int32_t waveCode);

} // namespace zarvo
