#include "content/import/FileBytes.h"

#include <filesystem>
#include <fstream>

namespace zarvo {

FileBytes readFileBytes(const std::string& path, uint64_t maxSize)
{
    FileBytes file;
    // Built from char8_t so that a UTF-8 path stays UTF-8 where the system's narrow
    // encoding is something else.
    const std::filesystem::path fsPath(std::u8string(path.begin(), path.end()));
    std::error_code error;
    // Directories, pipes and devices are not files to import (a pipe would block).
    if (!std::filesystem::is_regular_file(fsPath, error))
        return file;
    std::ifstream in(fsPath, std::ios::binary);
    const uint64_t size = std::filesystem::file_size(fsPath, error);
    if (!in || error)
        return file;
    file.opened = true;
    file.size = size;
    if (size > maxSize)
        return file;
    file.bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(file.bytes.data()), static_cast<std::streamsize>(size));
    // A file that shrank since its size was taken gives what is left of it.
    file.bytes.resize(static_cast<size_t>(in.gcount()));
    return file;
}

} // namespace zarvo
