#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarvo {

// What reading a whole file gave.
struct FileBytes {
    bool opened = false;        // a regular file that could be opened
    uint64_t size = 0;          // its size when it was opened
    std::vector<uint8_t> bytes; // its content; left empty when size is above the limit
};

// Opens the file named by a UTF-8 path and reads it whole, but only when it holds at
// most maxSize bytes: an outside file is never read blindly.
FileBytes readFileBytes(const std::string& path, uint64_t maxSize);

} // namespace zarvo
