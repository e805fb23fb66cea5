#pragma once

// The edition switch: the same sources build the full edition (six channels, kit
// features) and the Single edition (one channel). The build sets ZARVO_SINGLE_EDITION
// on each edition's plug-in code.
#ifndef ZARVO_SINGLE_EDITION
#define ZARVO_SINGLE_EDITION 0
#endif

namespace zarvo {

enum class Edition { full, single };

// The edition this plug-in code is compiled for.
inline constexpr Edition builtEdition = ZARVO_SINGLE_EDITION ? Edition::single : Edition::full;

namespace edition {

inline constexpr bool single = builtEdition == Edition::single;

// Channels the edition plays and edits; the engine always keeps six.
inline constexpr int playedChannels = single ? 1 : 6;

inline constexpr const char* productName = single ? "Zarvo Drums Single" : "Zarvo Drums";
inline constexpr const char* productVersion = "0.9.0";
// The id both editions share in the maker's update manifest.
inline constexpr const char* updateProductId = "zarvo-drums";
inline constexpr const char* stateType = single ? "ZarvoDrumsSingle" : "ZarvoDrums";

// Engine outputs the resampler carries: the main pair only, or all seven buses.
inline constexpr int resampledChannels = single ? 2 : 14;

} // namespace edition
} // namespace zarvo
