#include "engine/ToneRandom.h"

#include <gtest/gtest.h>

using namespace zarvo;

TEST(ToneRandom, LanesAreIndependentAndRestartFromFixedSeeds)
{
    XorShiftRandom a, b;
    // Lane 0 by hand: x ^= x << 13; x ^= x >> 17; x ^= x << 5 from 0xB06BD031.
    uint32_t x = 0xB06BD031u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    EXPECT_EQ(a.next(0), static_cast<int16_t>(x >> 16));

    b.next(3); // drawing another lane does not move lane 0
    XorShiftRandom c;
    c.next(0);
    EXPECT_EQ(b.next(0), static_cast<int16_t>(x >> 16));
    EXPECT_EQ(a.next(0), c.next(0));

    XorShiftRandom d, e;
    EXPECT_EQ(d.next(9), e.next(0)); // a lane above 5 uses lane 0
    EXPECT_EQ(d.next(-1), e.next(0));
}
