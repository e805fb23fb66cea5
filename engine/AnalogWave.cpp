#include "engine/AnalogWave.h"

namespace zarvo {

void AnalogWave::trigger(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane) {}
int64_t AnalogWave::tick(const ToneFrame& frame) { return 0; }
void AnalogWave::updateRates(const ToneFrame& frame) {}
void AnalogWave::stepFast(const ToneFrame& frame) {}
void AnalogWave::stepMid(const ToneFrame& frame) {}
void AnalogWave::stepSlow(const ToneFrame& frame) {}
void AnalogWave::renormalise(const ToneFrame& frame) {}
void AnalogWave::clearAmplitude(const ToneFrame& frame) {}
void AnalogWave::fadeOut(const ToneFrame& frame) {}
void AnalogWave::choke() {}

} // namespace zarvo
