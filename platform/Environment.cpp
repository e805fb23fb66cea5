/*
 * Reads variables as UTF-8 and tests paths by their leading slash; unset and empty variables look
 * the same.
 */
#include "platform/Environment.h"

#include <cstdlib>

namespace zarvo::platform {

juce::String environmentVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? juce::String {} : juce::String::fromUTF8(value);
}

bool isAbsolutePath(const juce::String& path)
{
    return path.startsWithChar('/');
}

} // namespace zarvo::platform
