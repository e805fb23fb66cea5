#include "engine/Distortion.h"

namespace zarvo {

void Distortion::set(int32_t, int32_t) {}

int64_t Distortion::process(int64_t x) { return x; }

} // namespace zarvo
