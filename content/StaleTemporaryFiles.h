#pragma once

#include <juce_core/juce_core.h>

namespace zarvo {

// A file that is replaced through a hidden temporary file beside it (juce::TemporaryFile
// with its hidden-file option: "." + name + "_temp" + hex digits + extension) leaves
// that temporary file behind when the writer is killed mid-write. This removes such
// files of `target` that were last modified longer ago than `age`; younger ones may
// belong to a write in progress. Call it only while holding the lock that guards
// writes of `target`. Returns how many were removed.
int removeStaleTemporaryFiles(const juce::File& target, juce::RelativeTime age = juce::RelativeTime::minutes(1));

} // namespace zarvo
