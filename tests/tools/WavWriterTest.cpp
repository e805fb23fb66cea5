/*
 * Checks WavWriter byte by byte: each success test opens a file in the temporary folder, writes
 * float frames, closes it, and reads the raw bytes back through small decoders. Decoding by hand
 * keeps the checks independent of any audio library. The last test covers calls that must fail
 * with false and an error text.
 */
#include "tools/WavWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using zarvo::tools::WavWriter;

namespace {

// The process id in the name keeps test processes running at the same time from overwriting each
// other's files.
std::string tempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("zarvo_wav_" + std::to_string(::getpid()) + "_" + name)).string();
}

// A file that cannot be opened gives an empty vector. The size check in each test must therefore
// come before the decoders, which index without a bounds check.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    // The top byte is made unsigned before the shift, because as an int a value of 0x80 or more
    // would run into the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

int32_t pcm24(const std::vector<uint8_t>& b, size_t at)
{
    const int32_t v = b[at] | (b[at + 1] << 8) | (b[at + 2] << 16);
    // Extends the sign from 24 bits: 0x800000 becomes -8388608, while 0x7FFFFF stays 8388607.
    return v >= 0x800000 ? v - 0x1000000 : v;
}

std::string tag(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

} // namespace

TEST(WavWriter, StereoFileHasAPlainPcmHeaderAndClippedSamples)
{
    const auto path = tempPath("stereo.wav");
    WavWriter w;
    ASSERT_TRUE(w.open(path, 48000, 2));
    const float first[] = {0.5f, -0.5f, 1.5f, -1.5f};
    const float second[] = {0.0f, -1.0f};
    // The count is in frames, not samples: four floats are two stereo frames. The second write
    // shows that data is appended.
    ASSERT_TRUE(w.write(first, 2));
    ASSERT_TRUE(w.write(second, 1));
    ASSERT_TRUE(w.close());

    const auto b = readFile(path);
    // The bytes are already in memory, so the file is removed before the checks and a failed one
    // leaves nothing behind.
    std::filesystem::remove(path);
    // Three frames of two channels at 3 bytes make the 18 data bytes after the 44-byte header.
    ASSERT_EQ(b.size(), 44u + 18u);
    EXPECT_EQ(tag(b, 0), "RIFF");
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(tag(b, 8), "WAVE");
    EXPECT_EQ(tag(b, 12), "fmt ");
    EXPECT_EQ(le32(b, 16), 16u);
    EXPECT_EQ(le16(b, 20), 1u); // PCM
    EXPECT_EQ(le16(b, 22), 2u);
    EXPECT_EQ(le32(b, 24), 48000u);
    // The byte rate is the sample rate times the 6 bytes of one frame.
    EXPECT_EQ(le32(b, 28), 48000u * 6);
    EXPECT_EQ(le16(b, 32), 6u);
    EXPECT_EQ(le16(b, 34), 24u);
    EXPECT_EQ(tag(b, 36), "data");
    EXPECT_EQ(le32(b, 40), 18u);
    // Full scale is 8388608, so 0.5 gives 4194304. The positive side ends one step earlier: 1.5 is
    // clipped to 8388607, while -1.5 and -1.0 both give -8388608.
    const int32_t expected[] = {4194304, -4194304, 8388607, -8388608, 0, -8388608};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(pcm24(b, 44 + 3 * i), expected[i]) << "sample " << i;
}

TEST(WavWriter, ManyChannelsUseTheExtensibleHeaderAndOddDataIsPadded)
{
    const auto path = tempPath("multi.wav");
    WavWriter w;
    ASSERT_TRUE(w.open(path, 44100, 15));
    std::vector<float> frame(15, 0.25f);
    ASSERT_TRUE(w.write(frame.data(), 1)); // 45 bytes: odd
    ASSERT_TRUE(w.close());

    const auto b = readFile(path);
    std::filesystem::remove(path);
    // RIFF header, chunk header, 40-byte format chunk and data chunk header: 68 bytes, where the
    // samples begin.
    const size_t header = 12 + 8 + 40 + 8;
    ASSERT_EQ(b.size(), header + 45 + 1);
    // The RIFF size includes the padding byte, but the data size checked below stays at the true
    // 45.
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(le32(b, 16), 40u);
    EXPECT_EQ(le16(b, 20), 0xFFFEu);
    EXPECT_EQ(le16(b, 22), 15u);
    EXPECT_EQ(le16(b, 32), 45u);
    EXPECT_EQ(le16(b, 36), 22u); // extension size
    EXPECT_EQ(le16(b, 38), 24u); // valid bits
    EXPECT_EQ(le16(b, 44), 1u);  // sub-format: PCM
    EXPECT_EQ(tag(b, 60), "data");
    EXPECT_EQ(le32(b, 64), 45u);
    // The fifteenth sample starts 14 * 3 = 42 bytes into the data, and 0.25 * 8388608 is 2097152.
    EXPECT_EQ(pcm24(b, header + 42), 2097152);
    EXPECT_EQ(b.back(), 0);
}

TEST(WavWriter, FailuresAreReportedNotThrown)
{
    WavWriter w;
    EXPECT_FALSE(w.open("/nonexistent-folder/x.wav", 48000, 2));
    EXPECT_NE(w.error().find("/nonexistent-folder/x.wav"), std::string::npos);

    WavWriter unopened;
    const float x[2] = {};
    EXPECT_FALSE(unopened.write(x, 1));
    // Closing a writer that was never opened is an error too, so a true result from close stands
    // for a finished file.
    EXPECT_FALSE(unopened.close());
    EXPECT_FALSE(unopened.error().empty());

    WavWriter bad;
    EXPECT_FALSE(bad.open(tempPath("never.wav"), 48000, 0));
    // The channel count has to be refused before the file is created, or an empty file would stay
    // behind.
    EXPECT_FALSE(std::filesystem::exists(tempPath("never.wav")));
}
