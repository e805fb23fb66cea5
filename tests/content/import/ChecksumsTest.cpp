#include "content/import/Checksums.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zarvo;

// The published check values of both algorithms over the ASCII digits "123456789".
TEST(Checksums, MatchPublishedCheckValues)
{
    const auto* digits = reinterpret_cast<const uint8_t*>("123456789");
    EXPECT_EQ(crc16(digits, 9, 0xFFFF), 0x29B1);
    EXPECT_EQ(zipCrc32(digits, 9), 0xCBF43926u);
    EXPECT_EQ(crc16(digits, 0, 0xFFFF), 0xFFFF);
    EXPECT_EQ(zipCrc32(digits, 0), 0u);
}

TEST(Checksums, Crc16ContinuesFromAnInitialValue)
{
    const auto* digits = reinterpret_cast<const uint8_t*>("123456789");
    EXPECT_EQ(crc16(digits + 4, 5, crc16(digits, 4, 0xFFFF)), 0x29B1);
}

// The ZIP CRC takes eight bytes per step: every length and alignment must agree with
// the plain bit-by-bit definition.
TEST(Checksums, ZipCrc32AgreesWithTheBitwiseDefinition)
{
    auto bitwise = [](const uint8_t* data, size_t length) {
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t i = 0; i < length; ++i) {
            crc ^= data[i];
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
        }
        return ~crc;
    };
    uint8_t bytes[64];
    for (size_t i = 0; i < sizeof(bytes); ++i)
        bytes[i] = static_cast<uint8_t>(i * 97 + 13);
    for (size_t start = 0; start < 8; ++start)
        for (size_t length = 0; start + length <= sizeof(bytes); ++length)
            ASSERT_EQ(zipCrc32(bytes + start, length), bitwise(bytes + start, length)) << start << " " << length;
}
