#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zarvo {

inline constexpr int32_t numWaves = 40;

// Wave list index (what tone_wave stores and the user sees) -> internal wave code.
extern const std::array<int32_t, numWaves> waveCodes;

// The wave names in list-index order ("A1 Sine" .. "d11 Drum head 11").
extern const std::array<std::string_view, numWaves> waveNames;

// The code for a list index, or -1 outside 0..39.
int32_t waveCodeForIndex(int32_t index);

// The first list index with that code, or -1 when no index has it.
int32_t waveIndexForCode(int32_t code);

} // namespace zarvo
