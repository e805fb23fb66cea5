#include "engine/NoiseChannel.h"

namespace zarvo {

void NoiseChannel::setFilterType(int32_t) {}
void NoiseChannel::setFilterFreq(int32_t) {}
void NoiseChannel::setResonance(int32_t) {}
void NoiseChannel::setMixGain(int32_t) {}
void NoiseChannel::setFilterEnvAmount(int32_t) {}
void NoiseChannel::setEnvelope(const NoiseEnvelopeSetup&, bool) {}
void NoiseChannel::trigger(int32_t, bool) {}
void NoiseChannel::tick(int32_t) {}
void NoiseChannel::envelopeStep() {}
void NoiseChannel::filterEnvelopeStep() {}
void NoiseChannel::rangeStep() {}
void NoiseChannel::choke() {}

} // namespace zarvo
