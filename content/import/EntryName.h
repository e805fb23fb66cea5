#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zarvo {

inline constexpr size_t maxEntryNameBytes = 255;

// An archive entry's raw name made fit for a message: every control character and every
// byte that is not part of valid UTF-8 becomes U+FFFD, and the result is cut to at most
// 255 bytes at a character boundary.
std::string entryDisplayName(const uint8_t* name, size_t length);

} // namespace zarvo
