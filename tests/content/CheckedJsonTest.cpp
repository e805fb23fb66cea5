#include "content/CheckedJson.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

juce::String nested(int depth, const char* inner = "1")
{
    return juce::String::repeatedString("[", depth) + inner + juce::String::repeatedString("]", depth);
}

TEST(CheckedJson, NestingIsLimitedTo64Levels)
{
    EXPECT_TRUE(parseCheckedJson(nested(64)).has_value());
    EXPECT_FALSE(parseCheckedJson(nested(65)).has_value());
    EXPECT_FALSE(parseCheckedJson(R"({"a": )" + nested(64) + "}").has_value());
    // Deep enough to overflow the stack of an unchecked recursive parser.
    EXPECT_FALSE(parseCheckedJson(nested(2'000'000)).has_value());
}

TEST(CheckedJson, BracketsInsideStringsDoNotCount)
{
    const auto deepText = juce::String::repeatedString("[{", 200);
    const auto parsed = parseCheckedJson(R"({"a": ")" + deepText + R"(\" [[[", "b": ')" + deepText + "'}");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["a"].toString(), deepText + "\" [[[");
}

TEST(CheckedJson, SizeIsLimitedTo16MiB)
{
    const auto padded = [](size_t total) {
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

TEST(CheckedJson, FilesAreCheckedBeforeTheyAreRead)
{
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
