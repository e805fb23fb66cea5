#pragma once

#include "ui/ActionText.h"
#include "ui/ValueText.h"

class PluginProcessor;

namespace ui {

class Context;

// Undo and Redo act on the processor's history and grey out when it has no step
// that way; the kit page and the channel page carry the same pair.
void wireUndoRedo(PluginProcessor& processor, ActionText& undo, ActionText& redo);

// The echo runs on the note division while SYNC is on and on its own tempo while it
// is off: only the setting that counts stays enabled.
void followEchoSync(Context& ctx, ValueText& division, ValueText& tempo);

} // namespace ui
