#pragma once

#include "content/EditSnapshot.h"

#include <vector>

namespace zarvo {

// Undo and redo stacks with the snapshot taken when the outermost edit opened.
struct EditHistory {
    static constexpr size_t maxUndoSteps = 200;

    std::vector<EditSnapshot> undoStack;
    std::vector<EditSnapshot> redoStack;
    EditSnapshot pending;
    int depth = 0;
};

} // namespace zarvo
