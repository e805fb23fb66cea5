#pragma once

#include <juce_core/juce_core.h>

namespace zarvo::platform {

// The value of an environment variable; empty when it is not set.
juce::String environmentVariable(const char* name);

// Whether a path given from outside (an environment variable) names an absolute
// location on this system. A relative one would depend on the host's working folder.
bool isAbsolutePath(const juce::String& path);

} // namespace zarvo::platform
