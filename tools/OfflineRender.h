#pragma once

#include "tools/RenderJob.h"

#include <cstdint>
#include <string>

namespace zarvo::tools {

struct RenderOutcome {
    bool ok = false;
    std::string error;
    std::string path; // absolute path of the file written
    double seconds = 0.0;
    int32_t channels = 0;
    int32_t sampleRate = 0;
    std::string format; // "24-bit WAV" and the like
};

// Builds an engine with the job's settings, plays its events (or the demo pattern)
// and writes the resampled outputs as an audio file whose format follows the file's
// extension (see AudioFileWriter). The resampler's latency is compensated, so a hit at
// time 0 starts at the file's first sample.
RenderOutcome renderToFile(const RenderJob& job);

} // namespace zarvo::tools
