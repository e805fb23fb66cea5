#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zarvo::host {

// The channel values that change how other values read: the noise filter type, the
// noise attack mode and the distortion type of the channel whose value is shown.
// All zero for global parameters.
struct ConversionContext {
    int32_t filterType = 0;
    int32_t attackMode = 0;
    int32_t distortionType = 0;
};

// The display text of a raw step of a host parameter (ParamInfo id 0..33 or a row id
// 100..106).
std::string valueToText(int32_t id, int32_t value, const ConversionContext& context);

// The step a typed text stands for, 0..maximum: an exact display text first (white
// space, "+" and case ignored), then the part of a display text before its first
// blank, then a decimal integer at the start of the text (clamped); 0 otherwise.
int32_t textToValue(int32_t id, int32_t maximum, std::string_view text, const ConversionContext& context);

} // namespace zarvo::host
