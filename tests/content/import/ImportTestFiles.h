#pragma once

// Shared by the importer tests: the generated fixture files, plain file reading that does
// not go through the importers, and a builder of program bytes.

#include "content/import/Checksums.h"
#include "engine/ParamInfo.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace zarvo::test {

using Bytes = std::vector<uint8_t>;

// Tests elsewhere (the editor's import) use the builders without the generated files.
#ifdef ZARVO_IMPORT_FIXTURES
inline std::string fixturePath(const std::string& name)
{
    return std::string(ZARVO_IMPORT_FIXTURES) + "/" + name;
}

inline Bytes readFixture(const std::string& name)
{
    std::ifstream in(fixturePath(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
#endif

// A path in the temporary folder that no other test process uses at the same time (the
// plain and the sanitized test runs go in parallel).
inline std::string tempPath(const std::string& name)
{
    static const std::string run = std::to_string(std::random_device{}());
    const auto path = std::filesystem::temp_directory_path() / ("zarvo_import_" + run + "_" + name);
    std::filesystem::remove(path);
    return path.string();
}

inline void putU16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void putU32(Bytes& b, size_t at, uint32_t v)
{
    putU16(b, at, v & 0xFFFFu);
    putU16(b, at + 2, v >> 16);
}

// Writes a field into channel n's (1..6) packed record, most significant bit first,
// bit 0 being the top bit of the record's first byte.
inline void putBits(Bytes& b, int channel, int32_t offset, int32_t width, uint32_t value)
{
    const size_t record = 29 + 28 * static_cast<size_t>(channel - 1);
    for (int32_t i = 0; i < width; ++i) {
        const int32_t bit = offset + i;
        const auto mask = static_cast<uint8_t>(0x80 >> (bit % 8));
        const bool set = ((value >> (width - 1 - i)) & 1u) != 0;
        uint8_t& byte = b[record + static_cast<size_t>(bit / 8)];
        byte = set ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
    }
}

inline void putField(Bytes& b, int channel, int32_t id, uint32_t value)
{
    putBits(b, channel, paramInfo(id).bitOffset, paramInfo(id).bitWidth, value);
}

// Recomputes both checksums (payload first: the file checksum covers it).
inline void seal(Bytes& b)
{
    putU16(b, 197, crc16(b.data() + 24, 173, 0xFFFF));
    putU16(b, 199, crc16(b.data(), 199, 0xFFFF));
}

// A sealed program laid out as the fixture generator lays it out; channel records zero.
inline Bytes programBytes(uint32_t index = 0, uint32_t word12 = 0)
{
    Bytes b(201, 0);
    const uint8_t header[] = {'C', 'B', 'I', 'N', 0, 0, 0, 0, 'n', 'd', '2', 'p'};
    std::copy(std::begin(header), std::end(header), b.begin());
    putU16(b, 12, word12);
    putU16(b, 14, index);
    const uint8_t filler[] = {0x11, 0x22, 0x33, 0x44, 3, 0, 0, 0, 5, 4, 3, 2, 1};
    std::copy(std::begin(filler), std::end(filler), b.begin() + 16);
    seal(b);
    return b;
}

} // namespace zarvo::test
