#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace zarvo::tools {

// Streams interleaved float frames into a 24-bit PCM WAV file. Up to two channels
// use the plain PCM header; more channels use the extensible header, as the
// format requires. Samples beyond +-1.0 are clipped. Failures are values: every
// call returns false once something went wrong, and `error` says what.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool open(const std::string& path, int32_t sampleRate, int32_t channels);
    bool write(const float* interleaved, int64_t frames);
    // Fills in the chunk sizes and closes the file.
    bool close();

    const std::string& error() const { return error_; }

    static constexpr int32_t bytesPerSample = 3;
    // The RIFF size field is 32-bit.
    static constexpr int64_t maxDataBytes = 0xFFFFFFFFll - 100;

private:
    bool fail(const std::string& what);
    bool writeHeader(int64_t dataBytes);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    int32_t sampleRate_ = 0;
    int32_t channels_ = 0;
    int64_t dataBytes_ = 0;
};

} // namespace zarvo::tools
