#include "content/CheckedJson.h"

#include <algorithm>

namespace zarvo {
namespace {

// Deepest nesting of arrays and objects, following the parser's view of strings:
// brackets inside a quoted string (double or single quotes, backslash escapes) do not
// count. Stops early once the limit is exceeded.
int nestingDepth(const char* text, int limit)
{
    int depth = 0;
    int deepest = 0;
    char quote = 0;
    for (const char* p = text; *p != 0; ++p) {
        const char c = *p;
        if (quote != 0) {
            if (c == '\\') {
                if (*++p == 0)
                    break;
            } else if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

std::optional<juce::var> parseCheckedJson(const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > maxJsonBytes)
        return std::nullopt;
    if (nestingDepth(text.toRawUTF8(), maxJsonDepth) > maxJsonDepth)
        return std::nullopt;
    juce::var parsed;
    if (juce::JSON::parse(text, parsed).failed())
        return std::nullopt;
    return parsed;
}

std::optional<juce::var> readCheckedJsonFile(const juce::File& file)
{
    if (!file.existsAsFile() || file.getSize() > static_cast<juce::int64>(maxJsonBytes))
        return std::nullopt;
    juce::FileInputStream stream { file };
    if (stream.failedToOpen())
        return std::nullopt;
    // Bounded read: the file may have grown since its size was checked.
    juce::MemoryBlock data;
    const auto read = stream.readIntoMemoryBlock(data, static_cast<ssize_t>(maxJsonBytes) + 1);
    if (read > maxJsonBytes)
        return std::nullopt;
    return parseCheckedJson(juce::String::createStringFromData(data.getData(), static_cast<int>(data.getSize())));
}

} // namespace zarvo
