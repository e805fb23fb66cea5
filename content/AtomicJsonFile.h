#pragma once

#include <juce_core/juce_core.h>

namespace zarvo {

// Writes a per-user JSON file: the document as multi-line JSON with CR LF line ends
// goes into a hidden temporary file beside the target, is made durable and then
// moved over the target, so the target is always either the old or the complete new
// file. A missing parent folder is created. Returns whether the target was replaced.
bool writeJsonFileAtomically(const juce::File& file, const juce::var& document);

} // namespace zarvo
