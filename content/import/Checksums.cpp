#include "content/import/Checksums.h"

#include "content/import/LittleEndian.h"

#include <array>

namespace zarvo {

uint16_t crc16(const uint8_t* data, size_t length, uint16_t initial)
{
    uint32_t crc = initial;
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000u) != 0 ? (crc << 1) ^ 0x1021u : crc << 1;
        crc &= 0xFFFFu;
    }
    return static_cast<uint16_t>(crc);
}

namespace {

using Crc32Tables = std::array<std::array<uint32_t, 256>, 8>;

// Table k advances the register over a byte followed by k zero bytes, so eight bytes
// are taken per step: a hostile bank may make the reader check up to 800 MB of entries.
constexpr Crc32Tables makeCrc32Tables()
{
    Crc32Tables tables{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    for (size_t k = 1; k < 8; ++k)
        for (size_t n = 0; n < 256; ++n)
            tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFFu];
    return tables;
}

constexpr Crc32Tables crc32Tables = makeCrc32Tables();

} // namespace

uint32_t zipCrc32(const uint8_t* data, size_t length)
{
    const auto& t = crc32Tables;
    uint32_t crc = 0xFFFFFFFFu;
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        const uint32_t low = crc ^ readU32le(data + i);
        const uint32_t high = readU32le(data + i + 4);
        crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^ t[4][low >> 24]
            ^ t[3][high & 0xFFu] ^ t[2][(high >> 8) & 0xFFu] ^ t[1][(high >> 16) & 0xFFu] ^ t[0][high >> 24];
    }
    for (; i < length; ++i)
        crc = t[0][(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

} // namespace zarvo
