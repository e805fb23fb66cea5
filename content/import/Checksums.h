#pragma once

#include <cstddef>
#include <cstdint>

namespace zarvo {

// CRC-16/CCITT-FALSE register after the bytes (polynomial 0x1021, MSB first, no
// reflection, no final XOR); programs start from 0xFFFF.
uint16_t crc16(const uint8_t* data, size_t length, uint16_t initial);

// The CRC-32 of ZIP archives (reflected polynomial 0xEDB88320, initial 0xFFFFFFFF,
// final complement).
uint32_t zipCrc32(const uint8_t* data, size_t length);

} // namespace zarvo
