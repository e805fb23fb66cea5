/*
 * Rewrites JSON text in one forward pass into a copy that JUCE's parser can take, then parses that
 * copy. All input ends up in parseUtf8Json, which checks the size, repairs the UTF-8, runs
 * JsonScreen and hands over the result. readJsonFile puts the file checks and byte order marks in
 * front and reports which stage stopped it, while readCheckedJsonFile reduces that to a document
 * or nothing.
 */
#include "content/CheckedJson.h"

#include "content/Utf8Repair.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace zarvo {
namespace {

// Numbers are compared with this as text, so nothing is converted and nothing can overflow. It
// serves both signs: -9223372036854775808 therefore becomes -9223372036854775807.
constexpr std::string_view largestInteger { "9223372036854775807" };
constexpr size_t maxExponentDigits = 4;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "007" gives "7" and "000" gives an empty view, so padding never counts towards a number's
// length.
std::string_view withoutLeadingZeros(std::string_view digits)
{
    const auto first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view {} : digits.substr(first);
}

// Without leading zeros a longer number is the larger one, and at equal length text order is
// numeric order.
bool exceeds64Bits(std::string_view digits)
{
    const auto significant = withoutLeadingZeros(digits);
    return significant.size() > largestInteger.size()
        || (significant.size() == largestInteger.size() && significant > largestInteger);
}

// Copies valid UTF-8 JSON text for JUCE's parser, following the parser's view of the
// text: strings open with a double or a single quote and take backslash escapes, and
// a number is an optional minus sign (blanks may follow it), digits, an optional
// fraction and an optional exponent. Refuses, drops or clamps as CheckedJson.h says.
class JsonScreen {
public:
    explicit JsonScreen(std::string_view text) : in(text) { out.reserve(text.size()); }

    // Each copy method moves `at` forward by at least one character when it succeeds, which is
    // what ends this loop. `out` is moved away at the end, so an instance can run only once.
    std::optional<std::string> run()
    {
        while (at < in.size()) {
            const char c = in[at];
            const bool fine = c == '"' || c == '\'' ? copyString(c)
                : c == '-' || isDigit(c)            ? copyNumber()
                                                    : copyStructure(c);
            if (!fine)
                return std::nullopt;
        }
        return std::move(out);
    }

private:
    bool copyStructure(char c)
    {
        if (c == '[' || c == '{') {
            // "[1,2,3]" counts as three elements: the array and its two commas.
            if (++depth > maxJsonDepth || ++elements > maxJsonElements)
                return false;
        } else if (c == ']' || c == '}') {
            // Stops at zero so that surplus closing brackets cannot build up credit for deeper
            // nesting later in the text.
            depth = std::max(depth - 1, 0);
        } else if (c == ',' && ++elements > maxJsonElements) {
            return false;
        }
        out += c;
        ++at;
        return true;
    }

    // Brackets, commas and digits inside a string pass through here, so they are neither counted
    // nor clamped. A string that is never closed is copied to the end of the text and left for the
    // parser to judge.
    bool copyString(char quote)
    {
        out += in[at++];
        while (at < in.size()) {
            const char c = in[at];
            // Must come before the general escape case, which would take only the backslash and
            // the u. An escaped backslash followed by u0000 does not match here: its two
            // backslashes are consumed as a pair and the rest stays ordinary text.
            if (c == '\\' && in.substr(at, 6) == "\\u0000") {
                at += 6;
            } else if (c == '\\' && at + 1 < in.size()) {
                // Taking both characters together keeps an escaped quote from ending the string. A
                // backslash before a raw zero byte is dropped along with it.
                if (in[at + 1] != 0)
                    out += in.substr(at, 2);
                at += 2;
            } else {
                if (c != 0)
                    out += c;
                ++at;
                if (c == quote)
                    break;
            }
        }
        return true;
    }

    bool copyNumber()
    {
        auto p = at;
        if (in[p] == '-') {
            for (++p; p < in.size() && isBlank(in[p]); ++p) {}
            if (p == in.size() || !isDigit(in[p]))
                return false;
        }
        const auto digitsStart = p;
        p = skipDigits(p);
        const auto integerDigits = in.substr(digitsStart, p - digitsStart);
        if (p < in.size() && in[p] == '.')
            p = skipDigits(p + 1);
        // Without exponent digits this stays equal to `end`, so the exponent slice below is empty.
        // In "12e+" the number ends after 12, and "e+" goes through copyStructure.
        auto exponentDigitsStart = p;
        auto end = p;
        if (p < in.size() && (in[p] == 'e' || in[p] == 'E')) {
            auto q = p + 1;
            if (q < in.size() && (in[q] == '+' || in[q] == '-'))
                ++q;
            if (skipDigits(q) > q) {
                exponentDigitsStart = q;
                end = skipDigits(q);
            }
        }

        out.append(in.substr(at, digitsStart - at));
        // The fraction and exponent go too, since `at` then jumps to `end`:
        // 99999999999999999999.5e3 becomes 9223372036854775807.
        if (exceeds64Bits(integerDigits)) {
            out.append(largestInteger);
        } else {
            // This slice also holds the fraction, the e and the exponent's sign, so 1.5e-12345
            // becomes 1.5e-9999. Zeros don't count: 1e00007 is copied unchanged.
            out.append(in.substr(digitsStart, exponentDigitsStart - digitsStart));
            const auto exponentDigits = in.substr(exponentDigitsStart, end - exponentDigitsStart);
            out.append(withoutLeadingZeros(exponentDigits).size() > maxExponentDigits ? "9999" : exponentDigits);
        }
        at = end;
        return true;
    }

    size_t skipDigits(size_t p) const
    {
        while (p < in.size() && isDigit(in[p]))
            ++p;
        return p;
    }

    std::string_view in;
    std::string out;
    size_t at = 0;
    int depth = 0;
    int elements = 0;
};

std::optional<juce::var> parseUtf8Json(std::string_view bytes)
{
    if (bytes.size() > maxJsonBytes)
        return std::nullopt;
    // JsonScreen keeps only a view of its input, so it has to be built and run within one
    // statement, while a temporary passed to it is still alive.
    const auto screened = JsonScreen { withInvalidUtf8Replaced(bytes) }.run();
    if (!screened)
        return std::nullopt;
    juce::var parsed;
    const auto text = juce::String::fromUTF8(screened->data(), static_cast<int>(screened->size()));
    if (juce::JSON::parse(text, parsed).failed())
        return std::nullopt;
    return parsed;
}

bool startsWith(std::string_view bytes, std::string_view prefix)
{
    return bytes.substr(0, prefix.size()) == prefix;
}

} // namespace

std::optional<juce::var> parseCheckedJson(const juce::String& text)
{
    return parseUtf8Json({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
}

JsonFile readJsonFile(const juce::File& file)
{
    if (!file.exists())
        return {};
    if (file.isDirectory())
        return { JsonFileStatus::unreadable, {} };
    if (file.getSize() > static_cast<juce::int64>(maxJsonBytes))
        return { JsonFileStatus::invalid, {} };
    juce::FileInputStream stream { file };
    if (stream.failedToOpen())
        return { JsonFileStatus::unreadable, {} };
    // Bounded read: the file may have grown since its size was checked.
    juce::MemoryBlock data;
    // Asks for one byte more than the limit, so an oversized file shows up as read > maxJsonBytes
    // without the rest being loaded.
    const auto read = stream.readIntoMemoryBlock(data, static_cast<ssize_t>(maxJsonBytes) + 1);
    if (stream.getStatus().failed())
        return { JsonFileStatus::unreadable, {} };
    if (read > maxJsonBytes)
        return { JsonFileStatus::invalid, {} };

    std::string_view bytes { static_cast<const char*>(data.getData()), data.getSize() };
    std::optional<juce::var> document;
    // UTF-16 text is converted first and then measured again as UTF-8: a 12 MiB file of characters
    // that need three bytes each becomes 18 MiB and is refused.
    if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF"))
        document = parseCheckedJson(juce::String::createStringFromData(bytes.data(), static_cast<int>(bytes.size())));
    else
        document = parseUtf8Json(startsWith(bytes, "\xEF\xBB\xBF") ? bytes.substr(3) : bytes);
    if (!document)
        return { JsonFileStatus::invalid, {} };
    return { JsonFileStatus::parsed, std::move(*document) };
}

std::optional<juce::var> readCheckedJsonFile(const juce::File& file)
{
    auto read = readJsonFile(file);
    if (read.status != JsonFileStatus::parsed)
        return std::nullopt;
    return std::move(read.document);
}

} // namespace zarvo
