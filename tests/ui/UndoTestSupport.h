#pragma once

#include "processor/PluginProcessor.h"

// Undo steps recorded so far, counted by undoing them all.
inline int undoSteps(PluginProcessor& processor)
{
    int steps = 0;
    for (; processor.canUndo(); ++steps)
        processor.undo();
    return steps;
}
