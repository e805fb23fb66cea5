#include "engine/NoiseSource.h"

namespace zarvo {

void NoiseSource::step() {}

int32_t NoiseSource::sample(int32_t, bool) const { return 0; }

} // namespace zarvo
