#pragma once

#include <juce_core/juce_core.h>

namespace zarvo::platform {

// The per-user application-data folder (the XDG config folder on Linux). An invalid
// File (File {}) when the system gives no absolute location: callers then neither read
// nor write per-user files rather than writing relative to the working folder.
juce::File userApplicationDataFolder();

} // namespace zarvo::platform
