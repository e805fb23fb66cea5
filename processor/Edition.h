#pragma once

namespace zarvo {

// The two editions built from the same sources: the six-channel instrument and the
// one-channel "Single" edition.
enum class Edition { full, single };

} // namespace zarvo
