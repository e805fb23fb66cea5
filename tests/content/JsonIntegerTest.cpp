#include "content/JsonInteger.h"

#include <gtest/gtest.h>

#include <limits>

TEST(JsonInteger64, ConvertsEveryJsonValueWithoutOverflow)
{
    constexpr auto most = std::numeric_limits<int64_t>::max();
    constexpr auto least = std::numeric_limits<int64_t>::min();
    struct Case {
        const char* json;
        int64_t value;
    };
    const Case cases[] = {
        { "1765432109876", 1765432109876 },
        { "-42", -42 },
        { "2.9", 2 },
        { "-2.9", -2 },
        { "1e300", most },
        { "-1e300", least },
        // 2^63 as a double; written with a short integer part, since JUCE's own parser
        // overflows on the digits of 9223372036854775808.0 before it sees the point.
        { "9.223372036854775808e18", most },
        { "\"1765432109876\"", 1765432109876 },
        { "\"99999999999999999999999\"", most / 10 - 9 },
        { "\"-7x\"", -7 },
        { "true", 1 },
        { "null", 0 },
        { "[5]", 0 },
        { "{\"a\": 5}", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(zarvo::jsonInteger64(juce::JSON::fromString(c.json)), c.value) << c.json;
    EXPECT_EQ(zarvo::jsonInteger64(std::numeric_limits<double>::quiet_NaN()), 0);
}
