#include "engine/PartialBankWave.h"

namespace zarvo {

void PartialBankWave::trigger(ToneFrame& frame, int32_t level, ToneRandom& random, int32_t lane) {}
int64_t PartialBankWave::tick(const ToneFrame& frame) { return 0; }
void PartialBankWave::updateRates(const ToneFrame& frame) {}
void PartialBankWave::stepFast(const ToneFrame& frame) {}
void PartialBankWave::stepMid(const ToneFrame& frame) {}
void PartialBankWave::stepSlow(const ToneFrame& frame) {}
void PartialBankWave::renormalise(const ToneFrame& frame) {}
void PartialBankWave::clearAmplitude(const ToneFrame& frame) {}
void PartialBankWave::fadeOut(const ToneFrame& frame) {}
void PartialBankWave::choke() {}

} // namespace zarvo
