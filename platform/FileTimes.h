#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zarvo::platform {

// Last modification time of a file in milliseconds since 1970, or 0 when the file
// does not exist. Pollers compare it with the value they saw last.
int64_t modificationTimeMs(const juce::File& file);

} // namespace zarvo::platform
