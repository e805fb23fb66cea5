#include "engine/Equalizer.h"

namespace zarvo {

Equalizer::Equalizer() = default;

void Equalizer::set(int32_t, int32_t) {}

int64_t Equalizer::process(int64_t word) { return word; }

} // namespace zarvo
