#pragma once

#include <string>
#include <string_view>

namespace zarvo {

// The bytes with every invalid UTF-8 sequence (stray continuation bytes, truncated or
// overlong sequences, surrogates, code points beyond U+10FFFF) replaced where it stands
// by U+FFFD, one per maximal ill-formed subpart as Unicode recommends. Valid text is
// kept byte for byte, so one bad byte in a file cannot change how the rest decodes.
std::string withInvalidUtf8Replaced(std::string_view bytes);

} // namespace zarvo
