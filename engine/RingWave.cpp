#include "engine/RingWave.h"

namespace zarvo {

void RingWave::trigger(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane) {}
int64_t RingWave::tick(const ToneFrame& frame) { return 0; }
void RingWave::updateRates(const ToneFrame& frame) {}
void RingWave::stepFast(const ToneFrame& frame) {}
void RingWave::stepMid(const ToneFrame& frame) {}
void RingWave::stepSlow(const ToneFrame& frame) {}
void RingWave::renormalise(const ToneFrame& frame) {}
void RingWave::clearAmplitude(const ToneFrame& frame) {}
void RingWave::fadeOut(const ToneFrame& frame) {}
void RingWave::choke() {}

} // namespace zarvo
