#pragma once

#include <cstdint>
#include <string>

struct sf_private_tag;

namespace zarvo::tools {

// The file formats the renderer writes, chosen by the file name's extension.
enum class AudioFileFormat {
    wav24,    // ".wav": 24-bit PCM WAV (the extensible header above two channels)
    wavFloat, // ".f32.wav": 32-bit float WAV, which keeps levels over full scale
    flac24,   // ".flac": 24-bit FLAC, at most 8 channels
};

// The format for a path; false when its extension names none of them.
bool audioFileFormatFor(const std::string& path, AudioFileFormat& format);

// "24-bit WAV", "32-bit float WAV", "24-bit FLAC".
const char* audioFileFormatName(AudioFileFormat format);

// Streams interleaved float frames into an audio file through libsndfile. PCM formats
// clip samples beyond +-1.0; float keeps them. Failures are values: every call returns
// false once something went wrong, and `error` says what.
class AudioFileWriter {
public:
    AudioFileWriter() = default;
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    bool open(const std::string& path, int32_t sampleRate, int32_t channels);
    bool write(const float* interleaved, int64_t frames);
    // Finishes the header and closes the file.
    bool close();

    const std::string& error() const { return error_; }
    AudioFileFormat format() const { return format_; }

    // A WAV file's sizes are 32-bit: the data stops short of 4 GiB.
    static constexpr int64_t maxWavDataBytes = 0xFFFFFFFFll - 100;

private:
    bool fail(const std::string& what);

    sf_private_tag* file_ = nullptr;
    std::string error_;
    AudioFileFormat format_ = AudioFileFormat::wav24;
    int32_t channels_ = 0;
    int64_t dataBytes_ = 0;
};

} // namespace zarvo::tools
