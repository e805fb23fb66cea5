#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace zarvo {

// Constant coefficient tables shared by every engine in the process. Built once, on
// first use, in double precision; read without locks afterwards.
struct EngineTables {
    std::array<int16_t, 2049> sine{};
    std::array<int32_t, 51> ringIncrement{};
    std::array<int32_t, 51> driveGain{};
    std::array<int32_t, 51> driveMakeup{};
    std::array<int32_t, 51> sampleHoldRate{};
    std::array<int32_t, 257> driveCurve{};
    std::array<int32_t, 51> eqCoefA{};
    std::array<int32_t, 51> eqCoefB{};
    std::array<int32_t, 51> eqCoefC{};
    std::array<int32_t, 51> eqCoefD{};
    std::array<int32_t, 49> eqGainCoef{};
    std::array<int32_t, 49> eqGainLevel{};
    std::array<int32_t, 51> decayLength{};
    std::array<int32_t, 51> decayLengthSixteenth{};
    std::array<int32_t, 51> decayStep{};
    std::array<int32_t, 51> decayKnee{};
    std::array<int32_t, 1025> reciprocalCurve{};
    std::array<int32_t, 51> attackRate{};
    std::array<int32_t, 51> lfoIncrement{};
    std::array<int32_t, 51> lfoPeriod{};
    std::array<int32_t, 5> decaySmall{};
    std::array<int32_t, 512> filterFreqMantissa{};
    std::array<int32_t, 512> filterFreqExponent{};
    std::array<int32_t, 513> resonanceDamping{};
    std::array<int32_t, 5 * 33> velocityCurves{}; // curve k (1..5) is run k-1 of 33 points
    std::array<int32_t, 21> echoFeedbackGain{};
};

// Builds the record; engineTables() calls it once.
std::unique_ptr<EngineTables> buildEngineTables();

// The one shared record, built on the first call (thread-safe). Inline, because the
// units read it on the sample path: a call per lookup would cost more than the lookup.
inline const EngineTables& engineTables()
{
    static const std::unique_ptr<EngineTables> tables = buildEngineTables();
    return *tables;
}

// Q15 per-step factor that lowers a level by 36 dB over `step` steps.
int32_t decayCoefficient(int32_t step);

} // namespace zarvo
