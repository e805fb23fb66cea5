#pragma once

#include <juce_core/juce_core.h>

// Which files the editor imports, told by their extension alone (any case).
namespace importflow {

enum class FileKind { none, program, bank };

FileKind kindOf(const juce::String& path);

// The first of the paths that the editor would import, or empty.
juce::String firstImportable(const juce::StringArray& paths);

} // namespace importflow
