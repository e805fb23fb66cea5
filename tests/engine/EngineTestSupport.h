#pragma once

#include "engine/DrumEngine.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zarvo::test {

using Frame = std::array<int32_t, numOutputs>;

inline Frame tickOnce(DrumEngine& engine, const UnitOverrides* overrides = nullptr, ChannelTaps* taps = nullptr)
{
    Frame out{};
    engine.tick(out, overrides, taps);
    return out;
}

inline void tickMany(DrumEngine& engine, int64_t ticks)
{
    Frame out{};
    for (int64_t i = 0; i < ticks; ++i)
        engine.tick(out);
}

// Ticks until every mixer gain sits on its target (a full ramp takes 5556 ticks).
inline void settleGains(DrumEngine& engine) { tickMany(engine, 6000); }

inline std::unique_ptr<DrumEngine> makeEngine(bool timed = false) { return std::make_unique<DrumEngine>(timed); }

} // namespace zarvo::test
