/*
 * Picks a libsndfile format from a path's extension and streams interleaved floats into that file.
 * The calls run open, any number of writes, then close; open fixes the format and channel count by
 * which write counts its bytes. Failures go through fail, which keeps the first message and drops
 * the handle, so a write or close that follows fails as well.
 */
#include "tools/AudioFileWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace zarvo::tools {

namespace {

// Compares backwards from the last character and lowers only the path's side, so `end` must be
// given in lower case: "KICK.WAV" matches ".wav".
bool endsWith(const std::string& text, const std::string& end)
{
    // Without this, std::equal would read past the start of a text shorter than `end`.
    if (text.size() < end.size())
        return false;
    return std::equal(end.rbegin(), end.rend(), text.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// More than two channels take WAV's extensible header, as the format asks.
int sndfileFormat(AudioFileFormat format, int32_t channels)
{
    const int wav = channels > 2 ? SF_FORMAT_WAVEX : SF_FORMAT_WAV;
    switch (format) {
    case AudioFileFormat::wav24: return wav | SF_FORMAT_PCM_24;
    case AudioFileFormat::wavFloat: return wav | SF_FORMAT_FLOAT;
    case AudioFileFormat::flac24: return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    }
    return 0;
}

int bytesPerSample(AudioFileFormat format) { return format == AudioFileFormat::wavFloat ? 4 : 3; }

} // namespace

bool audioFileFormatFor(const std::string& path, AudioFileFormat& format)
{
    // The longer ending goes first: "a.f32.wav" also ends in ".wav" and would otherwise be written
    // as 24-bit.
    if (endsWith(path, ".f32.wav"))
        format = AudioFileFormat::wavFloat;
    else if (endsWith(path, ".wav"))
        format = AudioFileFormat::wav24;
    else if (endsWith(path, ".flac"))
        format = AudioFileFormat::flac24;
    else
        return false;
    return true;
}

const char* audioFileFormatName(AudioFileFormat format)
{
    switch (format) {
    case AudioFileFormat::wav24: return "24-bit WAV";
    case AudioFileFormat::wavFloat: return "32-bit float WAV";
    case AudioFileFormat::flac24: return "24-bit FLAC";
    }
    return "";
}

AudioFileWriter::~AudioFileWriter()
{
    if (file_ != nullptr)
        sf_close(file_);
}

bool AudioFileWriter::fail(const std::string& what)
{
    // The first error stays, so a later "no file is open" cannot hide the cause.
    if (error_.empty())
        error_ = what;
    if (file_ != nullptr) {
        sf_close(file_);
        file_ = nullptr;
    }
    return false;
}

bool AudioFileWriter::open(const std::string& path, int32_t sampleRate, int32_t channels)
{
    if (file_ != nullptr)
        return fail("a file is already open");
    if (!audioFileFormatFor(path, format_))
        return fail(path + ": unknown file type (use .wav, .f32.wav or .flac)");
    if (sampleRate <= 0 || channels < 1 || channels > 64)
        return fail("unsupported sample rate or channel count");
    if (format_ == AudioFileFormat::flac24 && channels > 8)
        return fail("FLAC holds at most 8 channels; write all outputs as .wav");
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = sndfileFormat(format_, channels);
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    // There is no handle to ask after a failed open, so libsndfile is asked with null for its last
    // open error.
    if (file_ == nullptr)
        return fail("cannot write " + path + ": " + sf_strerror(nullptr));
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    channels_ = channels;
    dataBytes_ = 0;
    return true;
}

bool AudioFileWriter::write(const float* interleaved, int64_t frames)
{
    if (file_ == nullptr)
        return fail("no file is open");
    // For example, 512 stereo frames of 24-bit WAV are 512 * 2 * 3 = 3072 bytes. The limit is
    // tested before writing, and not for FLAC.
    const int64_t bytes = frames * channels_ * bytesPerSample(format_);
    if (format_ != AudioFileFormat::flac24 && dataBytes_ + bytes > maxWavDataBytes)
        return fail("the WAV file would pass 4 GiB; render shorter, fewer outputs or as .flac");
    if (sf_writef_float(file_, interleaved, frames) != frames)
        return fail(std::string("write failed: ") + sf_strerror(file_));
    dataBytes_ += bytes;
    return true;
}

bool AudioFileWriter::close()
{
    if (file_ == nullptr)
        return fail("no file is open");
    const int result = sf_close(file_);
    // Cleared before the result is looked at, so that fail does not close the same handle twice.
    file_ = nullptr;
    return result == 0 || fail(std::string("closing failed: ") + sf_error_number(result));
}

} // namespace zarvo::tools
