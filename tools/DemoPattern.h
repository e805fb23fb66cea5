#pragma once

#include "tools/RenderJob.h"

#include <vector>

namespace zarvo::tools {

// Two bars at 120 BPM on all six channels: channel triggers in a sixteenth grid
// with accents, closed by a rising fill of MIDI notes 36..41 (the channels'
// default notes).
std::vector<RenderEvent> demoPattern();

} // namespace zarvo::tools
