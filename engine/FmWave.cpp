#include "engine/FmWave.h"

namespace zarvo {

void FmWave::trigger(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane) {}
int64_t FmWave::tick(const ToneFrame& frame) { return 0; }
void FmWave::updateRates(const ToneFrame& frame) {}
void FmWave::stepFast(const ToneFrame& frame) {}
void FmWave::stepMid(const ToneFrame& frame) {}
void FmWave::stepSlow(const ToneFrame& frame) {}
void FmWave::renormalise(const ToneFrame& frame) {}
void FmWave::clearAmplitude(const ToneFrame& frame) {}
void FmWave::fadeOut(const ToneFrame& frame) {}
void FmWave::choke() {}

} // namespace zarvo
