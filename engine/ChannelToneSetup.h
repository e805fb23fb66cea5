#pragma once

#include "engine/ChannelParams.h"
#include "engine/ToneSetup.h"

namespace zarvo {

// The tone setup a channel's parameters describe; the wave list index becomes its code.
ToneSetup toneSetupFor(const ChannelParams& params);

} // namespace zarvo
