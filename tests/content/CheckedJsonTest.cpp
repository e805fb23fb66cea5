/*
 * Tests the limits and repairs that parseCheckedJson and the file readers apply to JSON text. The
 * tests of nesting, size and element count pair an input at the limit with one just above it, so a
 * limit moved either way is noticed. The number and string tests read the parsed values to see
 * what became of unusual input. File tests write temporary files and read them back through
 * readCheckedJsonFile or readJsonFile, where the second also reports a status.
 */
#include "content/CheckedJson.h"
#include "content/KitJson.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace zarvo {
namespace {

// nested(3) gives [[[1]]]: depth counts the arrays, not the value inside.
juce::String nested(int depth, const char* inner = "1")
{
    return juce::String::repeatedString("[", depth) + inner + juce::String::repeatedString("]", depth);
}

TEST(CheckedJson, NestingIsLimitedTo64Levels)
{
    EXPECT_TRUE(parseCheckedJson(nested(64)).has_value());
    EXPECT_FALSE(parseCheckedJson(nested(65)).has_value());
    // The object is a level of its own, so 64 arrays inside it make 65.
    EXPECT_FALSE(parseCheckedJson(R"({"a": )" + nested(64) + "}").has_value());
    // Deep enough to overflow the stack of an unchecked recursive parser.
    EXPECT_FALSE(parseCheckedJson(nested(2'000'000)).has_value());
}

TEST(CheckedJson, BracketsInsideStringsDoNotCount)
{
    const auto deepText = juce::String::repeatedString("[{", 200);
    // Each text holds 400 opening brackets, far over the nesting limit if they counted. The
    // escaped quote must not end the first string, and the second uses single quotes, which are
    // accepted as well.
    const auto parsed = parseCheckedJson(R"({"a": ")" + deepText + R"(\" [[[", "b": ')" + deepText + "'}");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["a"].toString(), deepText + "\" [[[");
}

TEST(CheckedJson, SizeIsLimitedTo16MiB)
{
    const auto padded = [](size_t total) {
        // The brackets and quotes take four of the bytes, and x is one byte in UTF-8, so the text
        // is exactly total bytes long.
        return "[\"" + juce::String::repeatedString("x", static_cast<int>(total - 4)) + "\"]";
    };
    EXPECT_TRUE(parseCheckedJson(padded(maxJsonBytes)).has_value());
    EXPECT_FALSE(parseCheckedJson(padded(maxJsonBytes + 1)).has_value());
}

TEST(CheckedJson, MalformedTextIsUnreadable)
{
    for (const char* text : { "{", "{\"a\": }", "[1, 2", "{\"a\" 1}", "\"\\u12", "nonsense" })
        EXPECT_FALSE(parseCheckedJson(text).has_value()) << text;
    EXPECT_TRUE(parseCheckedJson("{\"a\": [1, {\"b\": null}]}").has_value());
}

// Each of these would overflow a signed 64-bit integer inside JUCE's parser: the
// whole number is clamped instead, keeping its sign.
TEST(CheckedJson, IntegersBeyond64BitsAreClamped)
{
    // The clamp is symmetric, so the smallest 64-bit value also comes out as -largest, one above
    // itself. The row of zeros before 42 shows that a long number is judged by its value, not its
    // digit count.
    constexpr juce::int64 largest = std::numeric_limits<juce::int64>::max();
    const struct {
        const char* text;
        juce::int64 expected;
    } cases[] = {
        { "9223372036854775807", largest },
        { "9223372036854775808", largest },
        { "-9223372036854775808", -largest },
        { "12345678901234567890", largest },
        { "- 99999999999999999999999999999999", -largest },
        { "123456789012345678901.5e3", largest },
        { "0000000000000000000000000000042", 42 },
    };
    for (const auto& item : cases) {
        const auto parsed = parseCheckedJson(juce::String("[") + item.text + "]");
        ASSERT_TRUE(parsed.has_value()) << item.text;
        EXPECT_EQ(static_cast<juce::int64>((*parsed)[0]), item.expected) << item.text;
    }

    // Follows a clamped number on through readKitJson, where the tempo ends at 570.
    const auto kit = parseCheckedJson(R"({"echo_tempo": 9223372036854775808, "channels": [{}, {}, {}, {}, {}, {}]})");
    ASSERT_TRUE(kit.has_value());
    EXPECT_EQ(readKitJson(*kit)->echoTempo, 570) << "a huge tempo must not wrap to 0";
}

TEST(CheckedJson, HugeExponentsSaturate)
{
    // The first three exponents exceed 32 bits. Leading zeros add nothing, so the fourth number is
    // 1e2, or 100.
    const auto parsed = parseCheckedJson("[1e99999999999, -2E+0000000000999999999999, 1.5e-99999999999, 1e0000000000000002]");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(static_cast<double>((*parsed)[0]), std::numeric_limits<double>::infinity());
    EXPECT_EQ(static_cast<double>((*parsed)[1]), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(static_cast<double>((*parsed)[2]), 0.0);
    EXPECT_EQ(static_cast<double>((*parsed)[3]), 100.0);
}

TEST(CheckedJson, ElementCountIsLimited)
{
    // The brackets, the elements and the commas between them count: 2 * n for n objects.
    const auto objects = [](int count) {
        // Three objects give four opening brackets and two commas, 6 in all.
        return "[" + juce::String::repeatedString("{},", count - 1) + "{}]";
    };
    EXPECT_TRUE(parseCheckedJson(objects(maxJsonElements / 2)).has_value());
    EXPECT_FALSE(parseCheckedJson(objects(maxJsonElements / 2 + 1)).has_value());
    EXPECT_FALSE(parseCheckedJson(objects(1'000'000)).has_value());
    // The commas alone reach the limit here, and the opening bracket goes beyond it.
    EXPECT_FALSE(parseCheckedJson("[" + juce::String::repeatedString("0,", maxJsonElements) + "0]").has_value());
}

TEST(CheckedJson, NonNumbersAndCutNumbersAreRefused)
{
    for (const char* text : { "[NaN]", "[Infinity]", "[-Infinity]", "[-NaN]", "[-]", "[- ]", "[1, -", "-", "[--1]", "[-.5]" })
        EXPECT_FALSE(parseCheckedJson(text).has_value()) << text;
    const auto parsed = parseCheckedJson("[-  5, 0.5, -1.25e2]");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(static_cast<int>((*parsed)[0]), -5);
    EXPECT_EQ(static_cast<double>((*parsed)[2]), -125.0);
}

TEST(CheckedJson, NulIsDroppedFromItsStringOnly)
{
    const auto parsed = parseCheckedJson(R"({"a": "x\u0000y", "c": "\\u0000", "d": 'r\u0000'})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["a"].toString(), "xy");
    EXPECT_EQ((*parsed)["c"].toString(), "\\u0000") << "an escaped backslash starts no escape";
    EXPECT_EQ((*parsed)["d"].toString(), "r");

    // The array and its sizeof keep the zero bytes, which would end a plain C string; minus 1
    // drops only the final terminator.
    const char raw[] = "{\"b\": \"p\0q\", \"e\": \"s\\\0t\"}";
    const juce::TemporaryFile temporary { ".json" };
    ASSERT_TRUE(temporary.getFile().replaceWithData(raw, sizeof raw - 1));
    const auto read = readCheckedJsonFile(temporary.getFile());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)["b"].toString(), "pq") << "a raw zero byte inside a string";
    EXPECT_EQ((*read)["e"].toString(), "st") << "an escaped raw zero byte";
}

TEST(CheckedJson, InvalidUtf8InAFileIsReplacedWhereItStands)
{
    // A byte order mark, then a valid two-byte character, a byte that UTF-8 never uses, and a
    // three-byte sequence cut short, which yields a single replacement character.
    const std::string bytes { "\xEF\xBB\xBF[\"caf\xC3\xA9\", \"x\xFFy\", \"\xE2\x82\"]" };
    const juce::TemporaryFile temporary { ".json" };
    ASSERT_TRUE(temporary.getFile().replaceWithData(bytes.data(), bytes.size()));
    const auto read = readJsonFile(temporary.getFile());
    ASSERT_EQ(read.status, JsonFileStatus::parsed);
    EXPECT_EQ(read.document[0].toString(), juce::String::fromUTF8("caf\xC3\xA9"));
    EXPECT_EQ(read.document[1].toString(), juce::String::fromUTF8("x\xEF\xBF\xBDy"));
    EXPECT_EQ(read.document[2].toString(), juce::String::fromUTF8("\xEF\xBF\xBD"));
}

TEST(CheckedJson, FileStatusSaysWhyNothingWasParsed)
{
    const auto folder = juce::File::createTempFile("");
    ASSERT_TRUE(folder.createDirectory());
    EXPECT_EQ(readJsonFile(folder.getChildFile("none.json")).status, JsonFileStatus::missing);
    // A folder exists but cannot be read as a file, which sets unreadable apart from missing.
    EXPECT_EQ(readJsonFile(folder).status, JsonFileStatus::unreadable);
    const auto file = folder.getChildFile("a.json");
    ASSERT_TRUE(file.replaceWithText("{\"a\": "));
    EXPECT_EQ(readJsonFile(file).status, JsonFileStatus::invalid);
    ASSERT_TRUE(file.replaceWithText("{\"a\": 1}"));
    EXPECT_EQ(readJsonFile(file).status, JsonFileStatus::parsed);
    folder.deleteRecursively();
}

TEST(CheckedJson, FilesAreCheckedBeforeTheyAreRead)
{
    // TemporaryFile only chooses a name; the file exists after the first write.
    const juce::TemporaryFile temporary { ".json" };
    const auto& file = temporary.getFile();
    EXPECT_FALSE(readCheckedJsonFile(file).has_value()); // missing

    ASSERT_TRUE(file.replaceWithText("{\"slots\": [1, 2]}"));
    const auto read = readCheckedJsonFile(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)["slots"].size(), 2);

    ASSERT_TRUE(file.replaceWithText(nested(65)));
    EXPECT_FALSE(readCheckedJsonFile(file).has_value());

    {
        // The stream opens at the end of the existing file, hence the rewind and truncation. Its
        // scope must end before the read so that buffered bytes reach the file.
        juce::FileOutputStream out { file };
        ASSERT_TRUE(out.openedOk());
        out.setPosition(0);
        out.truncate();
        out << "[\"";
        out.writeRepeatedByte('x', maxJsonBytes);
        out << "\"]";
    }
    EXPECT_FALSE(readCheckedJsonFile(file).has_value());
}

} // namespace
} // namespace zarvo
