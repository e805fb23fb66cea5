/*
 * Translates between a wave's place in the user's list and the engine's internal code. Both arrays
 * follow the same list order, so an entry moved in one has to move in the other.
 */
#include "engine/WaveCodes.h"

namespace zarvo {

// Each code from 0 to 39 occurs exactly once, so the mapping can be reversed without loss. Index 8
// (t1) gives code 35, and index 38 (d10) gives 19.
const std::array<int32_t, numWaves> waveCodes{
    23, 26, 24, 25, 36, 37, 38, 39, 35,                 // A1..A6, r1, r2, t1
    28, 29, 30, 31, 32, 33,                             // F1..F6
    0, 1, 2, 3, 4, 5, 6,                                // H1..H7
    15, 16, 17, 18,                                     // P1..P4
    7, 8, 9, 10, 11, 12, 13, 14, 27,                    // d1..d9
    21, 22, 34,                                         // C1..C3
    19, 20,                                             // d10, d11
};

const std::array<std::string_view, numWaves> waveNames{
    "A1 Sine", "A2 Triangle", "A3 Saw", "A4 Square", "A5 HP square", "A6 Pulse",
    "r1 Ring 1", "r2 Ring 2", "t1 T-bridge",
    "F1 FM 1", "F2 FM 2", "F3 FM 3", "F4 FM 4", "F5 FM 5", "F6 FM 6",
    "H1 Harmonic 1", "H2 Harmonic 2", "H3 Harmonic 3", "H4 Harmonic 4",
    "H5 Harmonic 5", "H6 Harmonic 6", "H7 Harmonic 7",
    "P1 Tuned perc 1", "P2 Tuned perc 2", "P3 Tuned perc 3", "P4 Tuned perc 4",
    "d1 Drum head 1", "d2 Drum head 2", "d3 Drum head 3", "d4 Drum head 4",
    "d5 Drum head 5", "d6 Drum head 6", "d7 Drum head 7", "d8 Drum head 8",
    "d9 Drum head 9", "C1 Cymbal 1", "C2 Cymbal 2", "C3 Cymbal 3 (FM)",
    "d10 Drum head 10", "d11 Drum head 11",
};

int32_t waveCodeForIndex(int32_t index)
{
    // The unsigned cast rejects both ends with one comparison: -1 becomes 4294967295, which is
    // above 39.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(numWaves))
        return -1;
    return waveCodes[static_cast<size_t>(index)];
}

int32_t waveIndexForCode(int32_t code)
{
    // A code outside the table runs through the whole loop and ends at -1.
    for (int32_t i = 0; i < numWaves; ++i)
        if (waveCodes[static_cast<size_t>(i)] == code)
            return i;
    return -1;
}

} // namespace zarvo
