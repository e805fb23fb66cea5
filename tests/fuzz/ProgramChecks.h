/*
 * Checks that a parsed program agrees with itself and that its parameter values are in range, for
 * harnesses that read one program or a bank.
 */
#pragma once

#include "FuzzCheck.h"
#include "content/import/ProgramImport.h"
#include "engine/WaveCodes.h"

namespace zarvo::fuzz {

inline void checkProgram(const ProgramResult& r)
{
    ZARVO_FUZZ_CHECK(r.ok == r.error.empty());
    if (!r.ok) {
        // A failed parse carries its error alone, without warnings or CRC flags set.
        ZARVO_FUZZ_CHECK(r.warnings.empty());
        ZARVO_FUZZ_CHECK(!r.fileCrcOk && !r.payloadCrcOk);
        return;
    }
    ZARVO_FUZZ_CHECK(r.program.programIndex >= 0 && r.program.programIndex <= 65535);
    for (const auto& channel : r.program.channels)
        for (int32_t id = 0; id < numParams; ++id) {
            // The wave's limit comes from the number of waves, not from its paramInfo entry.
            const int32_t max = id == param::tone_wave ? numWaves - 1 : paramInfo(id).maximum;
            ZARVO_FUZZ_CHECK(channel[id] >= 0 && channel[id] <= max);
        }
    for (const auto& warning : r.warnings)
        ZARVO_FUZZ_CHECK(!warning.empty() && isDisplayable(warning));
}

} // namespace zarvo::fuzz
