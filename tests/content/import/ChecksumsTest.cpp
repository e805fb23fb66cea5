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
