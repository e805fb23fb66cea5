#pragma once

#include <cstdint>

namespace zarvo {

// A channel's distortion: DRIVE (table waveshaper), S&H (sample rate reduction) or RING
// (ring modulation by a sine). Amount 0 bypasses every type.
struct Distortion {
    static constexpr int32_t drive = 0;
    static constexpr int32_t sampleHold = 1;
    static constexpr int32_t ring = 2;

    void set(int32_t amount, int32_t type);
    int64_t process(int64_t x); // accumulator in, accumulator out
    // Input 0 gives 0 out and moves only the free-running phases.
    bool restsAtZero() const;
    // The phases after `ticks` samples of input 0, while restsAtZero().
    void advanceAtRest(int64_t ticks);

    int32_t amount = 0;
    int32_t type = drive;
    int32_t driveGain = 0;
    int32_t driveMakeup = 0;
    uint32_t holdRate = 0;      // 16-bit
    uint32_t ringIncrement = 0; // 16-bit
    uint32_t holdPhase = 0;     // 16-bit
    int32_t held = 0;
    uint32_t ringPhase = 0; // 16-bit

private:
    int64_t shape(int64_t x) const;
    int64_t sampleAndHold(int64_t x);
    int64_t ringModulate(int64_t x);
};

} // namespace zarvo
