#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zarvo {

// The integer a JSON value stands for, clamped to minimum..maximum: a number is
// truncated towards zero, a numeric string is read as a decimal integer, true and
// false give 1 and 0, everything else (null, objects, arrays) gives 0. Values are
// clamped in their own wide type before they become an int32, so huge, infinite or
// 64-bit numbers saturate instead of wrapping.
int32_t jsonInteger(const juce::var& value, int32_t minimum, int32_t maximum);

// The same over the whole 64-bit range (time stamps): numbers beyond it saturate,
// not-a-number gives 0.
int64_t jsonInteger64(const juce::var& value);

} // namespace zarvo
