#pragma once

// The edition switch: the same sources build the full edition (six channels, kit
// features) and the Single edition (one channel). Set by the build per plug-in target.
#ifndef ZARVO_SINGLE_EDITION
#define ZARVO_SINGLE_EDITION 0
#endif

namespace zarvo::edition {

inline constexpr bool single = ZARVO_SINGLE_EDITION != 0;

// Channels the edition plays and edits; the engine always keeps six.
inline constexpr int playedChannels = single ? 1 : 6;

inline constexpr const char* productName = single ? "Zarvo Drums Single" : "Zarvo Drums";
inline constexpr const char* stateType = single ? "ZarvoDrumsSingle" : "ZarvoDrums";

// Engine outputs the resampler carries: the main pair only, or all seven buses.
inline constexpr int resampledChannels = single ? 2 : 14;

} // namespace zarvo::edition
