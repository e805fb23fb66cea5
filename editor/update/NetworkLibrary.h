#pragma once

namespace orvanebramwyn {

// Whether libcurl opens with every function JUCE's web streams call. JUCE opens it
// lazily, on the first stream, and has no way to report that it is missing (it would
// call through an empty table), so the update check asks this before each fetch and
// quietly skips the fetch on a machine without the library.
bool networkLibraryOpens();

} // namespace orvanebramwyn
