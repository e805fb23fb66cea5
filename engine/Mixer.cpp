#include "engine/Mixer.h"

#include "engine/FixedPoint.h"

#include <algorithm>
#include <bit>

namespace zarvo {

namespace {

// Moves a gain 1/256 of the way to its target, at least one step, landing exactly.
int32_t stepTowards(int32_t gain, int32_t target)
{
    const int32_t d = target - gain;
    if (d > 0)
        return gain + (d + 255) / 256;
    if (d < 0)
        return gain - (255 - d) / 256;
    return gain;
}

// One-pole law of the timed control mode: a rising gain may stop short of its target.
int32_t onePole(int32_t gain, int32_t target) { return (gain * 255 + target) >> 8; }

int32_t squared(int32_t k) { return fmul(k, k); }

} // namespace

Mixer::Mixer(bool timed) : timedControl(timed) {}

void Mixer::setMasterLevel(int32_t level)
{
    level = std::clamp(level, 0, 127);
    masterGain = squared(level == 127 ? 32767 : level * 258);
    for (int32_t c = 0; c < numChannels; ++c)
        updateTargets(c);
}

void Mixer::setChannelLevel(int32_t channel, int32_t level)
{
    if (!isValidChannel(channel))
        return;
    level = std::clamp(level, 0, 50);
    levelGain[static_cast<size_t>(channel)] = squared(level == 50 ? 32767 : level * 655);
    updateTargets(channel);
}

void Mixer::setChannelPan(int32_t channel, int32_t pan)
{
    if (!isValidChannel(channel))
        return;
    pan = std::clamp(pan, 0, 40);
    const int32_t kl = pan <= 20 ? 32767 : 65520 - 1638 * pan;
    const int32_t kr = pan < 20 ? pan * 1638 : 32767;
    panLeft[static_cast<size_t>(channel)] = squared(kl);
    panRight[static_cast<size_t>(channel)] = squared(kr);
    updateTargets(channel);
}

void Mixer::setChannelMute(int32_t channel, bool mute)
{
    if (!isValidChannel(channel))
        return;
    muted[static_cast<size_t>(channel)] = mute;
    updateTargets(channel);
}

void Mixer::updateTargets(int32_t channel)
{
    const auto c = static_cast<size_t>(channel);
    const int32_t a = muted[c] ? 0 : fmul(levelGain[c], masterGain);
    targetLeft[c] = fmul(a, panLeft[c]);
    targetRight[c] = fmul(a, panRight[c]);
}

// The channel outputs are words and the gains in use Q15 values (0..32767), so each
// product stays within 2^31 + 2^16, a bus sum of six within 2^34 and its x 8 within
// 2^37: none of the defining order's saturations (in wmul, in the bus sums, before
// the pack) can engage, and they are left out. So the sums are plain integer sums,
// and the order of the channels in them does not matter.
void Mixer::mix(const std::array<int64_t, numChannels>& v, const std::array<int32_t, numChannels>& bus,
                std::span<int32_t, numOutputs> out) const
{
    Products left{}, right{};
    for (size_t c = 0; c < numChannels; ++c) {
        left[c] = wordTimesQ15(v[c], gainLeft[c]);
        right[c] = wordTimesQ15(v[c], gainRight[c]);
    }
    sumToBuses(left, right, bus, out);
}

void Mixer::sumToBuses(const Products& left, const Products& right, const std::array<int32_t, numChannels>& bus,
                       std::span<int32_t, numOutputs> out)
{
    std::array<int64_t, numOutputs> acc{};
    uint32_t used = 0; // buses with a channel; the others pack 0 to 0
    for (size_t c = 0; c < numChannels; ++c) {
        const auto b = static_cast<size_t>(std::clamp(bus[c], 0, numBuses - 1));
        acc[2 * b] += left[c];
        acc[2 * b + 1] += right[c];
        used |= 1u << b;
    }
    // +18 dB: the channel path and the equalizer's dry path each work 12 dB down.
    std::fill(out.begin(), out.end(), 0);
    for (; used != 0; used &= used - 1) {
        const auto j = static_cast<size_t>(2 * std::countr_zero(used));
        out[j] = packInRange(acc[j] * 8);
        out[j + 1] = packInRange(acc[j + 1] * 8);
    }
}

void Mixer::smooth()
{
    const auto law = timedControl ? onePole : stepTowards;
    for (size_t c = 0; c < numChannels; ++c) {
        gainLeft[c] = law(gainLeft[c], targetLeft[c]);
        gainRight[c] = law(gainRight[c], targetRight[c]);
    }
}

} // namespace zarvo
