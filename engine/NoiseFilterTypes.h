#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace zarvo {

// The constants of one noise filter type. The filter, the cut-off shown to the user and
// the editor's response curve all read them from here.
struct NoiseFilterType {
    std::string_view name;
    int32_t k1;     // weights of the two input memories: (-1, -1) lowpass, (0, -1) bandpass,
    int32_t k2;     // (0, 0) highpass shaping, as Q15 words
    int32_t scale;  // the cut-off control is control * scale / 32768 + offset
    int32_t offset;
    int32_t gainLo; // input gain without resonance
    int32_t gainHi; // input gain at full resonance
};

inline constexpr int32_t numNoiseFilterTypes = 7;

inline constexpr std::array<NoiseFilterType, numNoiseFilterTypes> noiseFilterTypes{{
    {"LP12", -32768, -32768, 32767, 0, 1812, 5600},
    {"LP24", -32768, -32768, 32113, 655, 2560, 6656},
    {"BP6", 0, -32768, 32767, 0, 21539, 13312},
    {"BP12", 0, -32768, 32767, 0, 21539, 13312},
    {"HP12", 0, 0, 32113, 0, 7215, 21048},
    {"HP24", 0, 0, 31457, 0, 10240, 26624},
    {"HPHC", -32768, -32768, 32767, 0, 2560, 6656},
}};

// The row of a filter type; a type below 0 counts as 0, above 6 as 6.
inline constexpr const NoiseFilterType& noiseFilterType(int32_t type)
{
    return noiseFilterTypes[static_cast<size_t>(std::clamp(type, 0, numNoiseFilterTypes - 1))];
}

} // namespace zarvo
