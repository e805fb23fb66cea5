/*
 * Converts float samples to 24-bit little-endian PCM and stores them behind a WAV header whose
 * sizes are known only at the end. Opening writes the header with a data size of 0, each write
 * appends samples and adds to the byte count, and closing seeks back to write the header again
 * with the real sizes. Failures go through one routine that keeps the first message and closes the
 * file, so later writes fail until another open succeeds. A writer destroyed without closing
 * leaves the sizes of an empty file in the header.
 */
#include "tools/WavWriter.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace zarvo::tools {
namespace {

// Little-endian byte appenders for the header.
void put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void putTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Scales by 2^23: -1.0 gives -8388608, which fits 24 bits, while 1.0 gives 8388608, one too many,
// and is held at 8388607. A NaN becomes positive full scale, because fmin returns its other
// operand.
int32_t toPcm24(float x)
{
    const double clipped = std::fmax(-1.0, std::fmin(1.0, static_cast<double>(x)));
    const auto v = static_cast<int32_t>(std::lrint(clipped * 8388608.0));
    return v > 8388607 ? 8388607 : v;
}

} // namespace

WavWriter::~WavWriter()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

// Callers build the message, errno text included, before fclose here can change errno. When a
// nested call has already failed, its message stays.
bool WavWriter::fail(const std::string& what)
{
    if (error_.empty())
        error_ = what;
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    return false;
}

bool WavWriter::open(const std::string& path, int32_t sampleRate, int32_t channels)
{
    if (file_ != nullptr)
        return fail("a file is already open");
    if (sampleRate <= 0 || channels < 1 || channels > 64)
        return fail("unsupported sample rate or channel count");
    path_ = path;
    sampleRate_ = sampleRate;
    channels_ = channels;
    dataBytes_ = 0;
    error_.clear();
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr)
        return fail("cannot create " + path + ": " + std::strerror(errno));
    return writeHeader(0);
}

// The length depends on the channel count alone, 44 bytes up to two channels and 68 above, so the
// second call covers the first header exactly and leaves the samples untouched.
bool WavWriter::writeHeader(int64_t dataBytes)
{
    const bool extensible = channels_ > 2;
    const uint32_t blockAlign = static_cast<uint32_t>(channels_ * bytesPerSample);
    std::vector<uint8_t> h;
    putTag(h, "RIFF");
    put32(h, 0); // patched below
    putTag(h, "WAVE");
    putTag(h, "fmt ");
    put32(h, extensible ? 40 : 16);
    put16(h, extensible ? 0xFFFE : 1);
    put16(h, static_cast<uint32_t>(channels_));
    put32(h, static_cast<uint32_t>(sampleRate_));
    put32(h, static_cast<uint32_t>(sampleRate_) * blockAlign);
    put16(h, blockAlign);
    put16(h, bytesPerSample * 8);
    if (extensible) {
        put16(h, 22);
        put16(h, bytesPerSample * 8); // valid bits
        put32(h, 0);                  // no speaker positions: discrete outputs
        // KSDATAFORMAT_SUBTYPE_PCM
        static constexpr std::array<uint8_t, 16> pcmGuid{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        h.insert(h.end(), pcmGuid.begin(), pcmGuid.end());
    }
    putTag(h, "data");
    put32(h, static_cast<uint32_t>(dataBytes));
    // Counts everything after the first 8 bytes, plus the pad byte of an odd data size: one mono
    // frame gives 36 + 3 + 1 = 40.
    const uint32_t riffSize = static_cast<uint32_t>(h.size() - 8 + static_cast<size_t>(dataBytes) + (dataBytes & 1));
    h[4] = static_cast<uint8_t>(riffSize);
    h[5] = static_cast<uint8_t>(riffSize >> 8);
    h[6] = static_cast<uint8_t>(riffSize >> 16);
    h[7] = static_cast<uint8_t>(riffSize >> 24);
    if (std::fwrite(h.data(), 1, h.size(), file_) != h.size())
        return fail("cannot write " + path_ + ": " + std::strerror(errno));
    return true;
}

bool WavWriter::write(const float* interleaved, int64_t frames)
{
    if (file_ == nullptr)
        return fail("no file is open");
    const int64_t samples = frames * channels_;
    if (dataBytes_ + samples * bytesPerSample > maxDataBytes)
        return fail("the WAV file would exceed 4 GiB");
    std::vector<uint8_t> bytes(static_cast<size_t>(samples * bytesPerSample));
    for (int64_t i = 0; i < samples; ++i) {
        const int32_t v = toPcm24(interleaved[i]);
        bytes[static_cast<size_t>(3 * i)] = static_cast<uint8_t>(v);
        bytes[static_cast<size_t>(3 * i + 1)] = static_cast<uint8_t>(v >> 8);
        bytes[static_cast<size_t>(3 * i + 2)] = static_cast<uint8_t>(v >> 16);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        return fail("cannot write " + path_ + ": " + std::strerror(errno));
    dataBytes_ += samples * bytesPerSample;
    return true;
}

bool WavWriter::close()
{
    if (file_ == nullptr)
        return error_.empty() ? fail("no file is open") : false;
    // RIFF chunks are padded to an even length. The pad has to go out while the position is still
    // at the end, and dataBytes_ leaves it out.
    if ((dataBytes_ & 1) != 0 && std::fputc(0, file_) == EOF)
        return fail("cannot write " + path_ + ": " + std::strerror(errno));
    if (std::fseek(file_, 0, SEEK_SET) != 0 || !writeHeader(dataBytes_))
        return fail("cannot finish " + path_ + ": " + std::strerror(errno));
    const int rc = std::fclose(file_);
    // fclose gives up the stream even when it fails, so the pointer is cleared before fail could
    // close it a second time.
    file_ = nullptr;
    if (rc != 0)
        return fail("cannot finish " + path_ + ": " + std::strerror(errno));
    return true;
}

} // namespace zarvo::tools
