/*
 * Converts a JSON value to a 32-bit or 64-bit integer, choosing the route by the value's type.
 * Each route limits the value before narrowing it, because C++ leaves an out-of-range conversion
 * from double undefined. Both widths share stringInteger for text.
 */
#include "content/JsonInteger.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zarvo {
namespace {

// With the range 0..127, 4294967297 gives 127; casting to 32 bits first would have wrapped it to
// 1.
int32_t clampWide(int64_t value, int32_t minimum, int32_t maximum)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, minimum, maximum));
}

int32_t clampDouble(double value, int32_t minimum, int32_t maximum)
{
    // NaN compares false with both bounds and would pass through std::clamp unchanged, so it is
    // handled first.
    if (std::isnan(value))
        return clampWide(0, minimum, maximum);
    const double clamped = std::clamp(std::trunc(value), static_cast<double>(minimum),
                                      static_cast<double>(maximum));
    return static_cast<int32_t>(clamped);
}

// Leading blanks, an optional minus sign, then decimal digits up to the first other
// character; saturates rather than overflowing.
int64_t stringInteger(const juce::String& text)
{
    // Any value below this can take one more digit without overflow.
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 10 - 9;
    auto p = text.getCharPointer();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    int64_t value = 0;
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = value < limit ? value * 10 + (c - '0') : limit;
    return negative ? -value : value;
}

// 2^63 is exact as a double; every double below it converts without overflow.
int64_t truncateDouble64(double value)
{
    constexpr double limit = 9223372036854775808.0;
    if (std::isnan(value))
        return 0;
    if (value >= limit)
        return std::numeric_limits<int64_t>::max();
    // -2^63 itself fits into an int64, so only smaller values saturate here, while +2^63 does not
    // fit and needs the >= above.
    if (value < -limit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::trunc(value));
}

} // namespace

int32_t jsonInteger(const juce::var& value, int32_t minimum, int32_t maximum)
{
    if (value.isInt() || value.isInt64())
        return clampWide(static_cast<juce::int64>(value), minimum, maximum);
    if (value.isDouble())
        return clampDouble(static_cast<double>(value), minimum, maximum);
    if (value.isBool())
        return clampWide(static_cast<bool>(value) ? 1 : 0, minimum, maximum);
    if (value.isString())
        return clampWide(stringInteger(value.toString()), minimum, maximum);
    // The fallback is clamped as well: null read with the range 1..16 gives 1.
    return clampWide(0, minimum, maximum);
}

int64_t jsonInteger64(const juce::var& value)
{
    if (value.isInt() || value.isInt64())
        return static_cast<juce::int64>(value);
    if (value.isDouble())
        return truncateDouble64(static_cast<double>(value));
    if (value.isBool())
        return static_cast<bool>(value) ? 1 : 0;
    if (value.isString())
        return stringInteger(value.toString());
    return 0;
}

} // namespace zarvo
