#include "engine/ClickVoice.h"

namespace zarvo {

void ClickVoice::setup(int32_t, int32_t) {}
void ClickVoice::trigger(int32_t) {}
int32_t ClickVoice::tick(int32_t) { return output; }
void ClickVoice::stepA() {}
void ClickVoice::stepB() {}
void ClickVoice::stepC() {}

} // namespace zarvo
