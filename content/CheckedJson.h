#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace zarvo {

// JSON that comes from outside the program (the USER bank file, the clipboard, the
// update manifest) is screened before JUCE parses it. JUCE's parser recurses once per
// nesting level without a limit, lets integers beyond 64 bits overflow, reads past the
// end of a text that stops after a minus sign, fails a whole document for one \u0000
// escape, and spends about 70 bytes of memory on each "{}". So a document is refused
// when it is larger than maxJsonBytes (as UTF-8), nests arrays and objects deeper than
// maxJsonDepth, or holds more than maxJsonElements elements (counted as its arrays,
// objects and commas: a full USER bank holds about 22,000; at this cap the costliest
// document measured, small nested objects, takes about 50 MB, three times
// maxJsonBytes, where 16 MiB of "{}," took 390 MB), or when a minus sign is not
// followed by a digit. Before JUCE sees the text:
// - invalid UTF-8 is replaced by U+FFFD where it stands (see withInvalidUtf8Replaced);
// - U+0000 (a \u0000 escape or a raw zero byte inside a string) is dropped from the
//   string that holds it;
// - a number whose integer digits exceed 64 bits is clamped: the whole number becomes
//   9223372036854775807 with its sign, so the readers' own clamping sees a huge value
//   and never a wrapped one;
// - an exponent beyond four digits is clamped to 9999 (which reads as infinity or 0).
inline constexpr size_t maxJsonBytes = 16 * 1024 * 1024;
inline constexpr int maxJsonDepth = 64;
inline constexpr int maxJsonElements = 262'144;

// The parsed document, or empty when the text is refused (above) or is not JSON.
std::optional<juce::var> parseCheckedJson(const juce::String& text);

// How reading a JSON file went.
enum class JsonFileStatus {
    missing,    // nothing at the path
    unreadable, // something is there but cannot be opened or read (permissions, a folder)
    invalid,    // read, but refused or not JSON (also a file larger than maxJsonBytes)
    parsed,
};

struct JsonFile {
    JsonFileStatus status = JsonFileStatus::missing;
    juce::var document;
};

// Reads and parses a file as parseCheckedJson does; a file larger than maxJsonBytes
// is not read at all. A leading UTF-8 byte order mark is skipped; a UTF-16 one is
// honoured.
JsonFile readJsonFile(const juce::File& file);

// The parsed document of a file, or empty whatever kept it from being parsed.
std::optional<juce::var> readCheckedJsonFile(const juce::File& file);

} // namespace zarvo
