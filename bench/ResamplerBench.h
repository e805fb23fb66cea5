#pragma once

namespace zarvo::bench {

// The output resampler alone, 14 channels, at the common host rates.
void runResamplerBench(double audioSeconds);

} // namespace zarvo::bench
