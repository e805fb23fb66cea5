#include "engine/TBridgeWave.h"

namespace zarvo {

void TBridgeWave::trigger(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane) {}
int64_t TBridgeWave::tick(const ToneFrame& frame) { return 0; }
void TBridgeWave::updateRates(const ToneFrame& frame) {}
void TBridgeWave::stepFast(const ToneFrame& frame) {}
void TBridgeWave::stepMid(const ToneFrame& frame) {}
void TBridgeWave::stepSlow(const ToneFrame& frame) {}
void TBridgeWave::renormalise(const ToneFrame& frame) {}
void TBridgeWave::clearAmplitude(const ToneFrame& frame) {}
void TBridgeWave::fadeOut(const ToneFrame& frame) {}
void TBridgeWave::choke() {}

} // namespace zarvo
