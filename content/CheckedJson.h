#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace zarvo {

// JSON that comes from outside the program (the USER bank file, the clipboard, the
// update manifest) is checked before JUCE parses it: JUCE's parser recurses once per
// nesting level without a limit, so a hostile document could exhaust the stack.
inline constexpr size_t maxJsonBytes = 16 * 1024 * 1024;
inline constexpr int maxJsonDepth = 64;

// The parsed document, or empty when the text is larger than maxJsonBytes (as UTF-8),
// nests arrays and objects deeper than maxJsonDepth, or is not JSON.
std::optional<juce::var> parseCheckedJson(const juce::String& text);

// The same for a file's content; a file larger than maxJsonBytes is not read at all.
// Empty also when the file is missing or cannot be read.
std::optional<juce::var> readCheckedJsonFile(const juce::File& file);

} // namespace zarvo
