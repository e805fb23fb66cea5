#pragma once

#include "ui/SetupRow.h"

#include <memory>
#include <vector>

class PluginProcessor;

namespace ui {

// The setup rows of a channel page, in page order: MIDI NOTE, VELOCITY, CHROMATIC,
// CHROMATIC CH and OUTPUT (the Single edition: VELOCITY and CHROMATIC). Each reads and
// writes one of the channel's settings in the processor; only a velocity curve change is
// an undo step, the others are plain settings the undo history leaves alone.
std::vector<std::unique_ptr<SetupRow>> makeChannelSetupRows(PluginProcessor& processor, int channel);

// The item the MIDI NOTE row adds to its menus.
inline constexpr const char* learnMenuItem = "Learn from the next note";

} // namespace ui
