#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zarvo {

// Per-hit variation for the tone algorithms; lane = channel index 0..5.
class ToneRandom {
public:
    virtual ~ToneRandom() = default;
    virtual int16_t next(int32_t lane) = 0;
};

// The engine's one random source. Every lane restarts from a fixed seed, so two
// engines built one after the other produce identical sequences.
class XorShiftRandom final : public ToneRandom {
public:
    int16_t next(int32_t lane) override
    {
        const std::size_t i = lane >= 0 && lane <= 5 ? static_cast<std::size_t>(lane) : 0;
        uint32_t x = state[i];
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state[i] = x;
        return static_cast<int16_t>(static_cast<uint16_t>(x >> 16));
    }

private:
    std::array<uint32_t, 6> state{0xB06BD031u, 0x4EA349EAu, 0xECDAC3A3u, 0x8B123D5Cu, 0x2949B715u, 0xC78130CEu};
};

} // namespace zarvo
