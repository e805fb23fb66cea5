#include "engine/CymbalWave.h"

namespace zarvo {

void CymbalWave::trigger(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane) {}
int64_t CymbalWave::tick(const ToneFrame& frame) { return 0; }
void CymbalWave::updateRates(const ToneFrame& frame) {}
void CymbalWave::stepFast(const ToneFrame& frame) {}
void CymbalWave::stepMid(const ToneFrame& frame) {}
void CymbalWave::stepSlow(const ToneFrame& frame) {}
void CymbalWave::renormalise(const ToneFrame& frame) {}
void CymbalWave::clearAmplitude(const ToneFrame& frame) {}
void CymbalWave::fadeOut(const ToneFrame& frame) {}
void CymbalWave::choke() {}

} // namespace zarvo
