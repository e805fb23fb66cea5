#pragma once

#include "content/Kit.h"
#include "content/import/Program.h"

#include <juce_core/juce_core.h>

namespace zarvo {

// The kit an imported program stands for: its six channels unchanged, curves 0, no
// channel names, and channel 1's echo_bpm as the kit's echo tempo. The caller passes
// an already cleaned name.
Kit kitFromProgram(const Program& program, const juce::String& name);

} // namespace zarvo
