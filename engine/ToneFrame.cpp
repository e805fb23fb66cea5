/*
 * Turns punch and decay settings into envelope depth, rate and index, and the hit level into hard
 * and soft decay weights.
 */
#include "engine/ToneFrame.h"

#include "engine/EngineTables.h"
#include "engine/ToneArithmetic.h"

namespace zarvo {

int32_t ToneFrame::punchDepth() const
{
    static constexpr std::array<int32_t, 6> depths{0, 6759, 16384, 32767, 0, 0};
    // A negative punch becomes a huge unsigned index, so it also gets depth 0.
    const auto punch = static_cast<uint32_t>(setup.punch);
    return punch < depths.size() ? depths[punch] : 0;
}

int32_t ToneFrame::softDecayRate() const
{
    // Negative softDecay bypasses the table with the largest rate.
    return softDecay < 0 ? INT32_MAX : engineTables().decayStep[static_cast<size_t>(softDecay)];
}

int32_t ToneFrame::softDecayIndex() const
{
    return softDecay < 0 ? 0 : engineTables().decayKnee[static_cast<size_t>(softDecay)];
}

void ToneFrame::updateDecayBlend(int32_t level)
{
    if (setup.decayLow == 0) {
        hardWeight = 32767;
        softWeight = 0;
        return;
    }
    const int32_t x = std::max(wrap16(level - 8192), 0); // levels below 8192 are all soft
    const int32_t d = sat16(rnd(int64_t{x} * 87380));    // x 4/3
    // Squaring favours the soft decay: level 20480 gives d 16384, hard 8192, soft 24575.
    hardWeight = rnd(int64_t{d} * d * 2);
    softWeight = 32767 - hardWeight;
}

} // namespace zarvo
