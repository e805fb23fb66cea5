#pragma once

#include <juce_core/juce_core.h>

namespace zarvo::platform {

// Makes the content of a file, or the entries of a folder, durable on disk before
// the caller goes on (a replaced file must not come back empty after a power cut).
// Returns false when the system refuses.
bool syncToDisk(const juce::File& fileOrFolder);

} // namespace zarvo::platform
