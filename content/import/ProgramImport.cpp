/*
 * Turns a 201-byte program image into six channels of parameters. A file goes through a size
 * check, then a magic and container version check; failing any of these is fatal and leaves ok
 * false. After that, header oddities, CRC mismatches and odd channel values only add warnings, and
 * the program stays usable. The steps share one ProgramResult, so warnings come out in the order
 * header, CRCs, channels.
 */
#include "content/import/ProgramImport.h"

#include "content/import/Checksums.h"
#include "content/import/FileBytes.h"
#include "content/import/LittleEndian.h"
#include "engine/ParamInfo.h"
#include "engine/WaveCodes.h"

#include <cstring>

namespace zarvo {

namespace {

constexpr size_t channelRecordSize = 28;
// Six records of 28 bytes from offset 29 end at 197, exactly where the payload CRC begins; these
// offsets must change together.
constexpr size_t firstRecordOffset = 29;
constexpr size_t payloadOffset = 24;
constexpr size_t payloadCrcOffset = 197;
constexpr size_t fileCrcOffset = 199;
constexpr uint32_t expectedFormatVersion = 3;

// Bit 0 of a record is the most significant bit of its first byte; fields are read
// most significant bit first.
int32_t readBits(const uint8_t* record, int32_t offset, int32_t width)
{
    // Bits may cross bytes: offset 6, width 4 over 0x02 0x40 takes 1, 0 from the first byte and 0,
    // 1 from the second, giving 9.
    int32_t value = 0;
    for (int32_t bit = offset; bit < offset + width; ++bit)
        value = (value << 1) | ((record[bit / 8] >> (7 - bit % 8)) & 1);
    return value;
}

void checkHeader(const uint8_t* data, ProgramResult& result)
{
    const uint32_t formatVersion = readU32le(data + 20);
    if (formatVersion != expectedFormatVersion)
        result.warnings.push_back("program format version " + std::to_string(formatVersion)
                                  + ", expected 3");
    result.program.word12 = readU16le(data + 12);
    // The stored index is kept even when it is out of range: 50 is reported but not changed.
    result.program.programIndex = readU16le(data + 14);
    if (result.program.programIndex > maxProgramIndex)
        result.warnings.push_back("program index " + std::to_string(result.program.programIndex)
                                  + " out of range 0..49");
}

void checkCrcs(const uint8_t* data, ProgramResult& result)
{
    // The file CRC covers bytes 0..198, so it includes the stored payload CRC; the payload CRC
    // covers only 24..196.
    result.fileCrcOk = crc16(data, fileCrcOffset, 0xFFFF) == readU16le(data + fileCrcOffset);
    result.payloadCrcOk = crc16(data + payloadOffset, payloadCrcOffset - payloadOffset, 0xFFFF)
                          == readU16le(data + payloadCrcOffset);
    if (!result.fileCrcOk)
        result.warnings.push_back("file CRC mismatch");
    if (!result.payloadCrcOk)
        result.warnings.push_back("payload CRC mismatch");
}

void decodeChannels(const uint8_t* data, ProgramResult& result)
{
    std::vector<std::string> channelWarnings;
    for (int32_t n = 1; n <= Program::numChannels; ++n) {
        // The list is reused, so without clearing it a warning would be repeated under the next
        // channel's number.
        channelWarnings.clear();
        const uint8_t* record = data + firstRecordOffset + channelRecordSize * static_cast<size_t>(n - 1);
        result.program.channels[static_cast<size_t>(n - 1)] = decodeChannel(record, &channelWarnings);
        for (const auto& warning : channelWarnings)
            result.warnings.push_back("channel " + std::to_string(n) + ": " + warning);
    }
}

} // namespace

std::string programSizeError(uint64_t size)
{
    return "not a program: size " + std::to_string(size) + ", expected 201 bytes";
}

ChannelParams decodeChannel(const uint8_t* record, std::vector<std::string>* warnings)
{
    ChannelParams params;
    for (const ParamInfo& row : paramInfos) {
        const int32_t value = readBits(record, row.bitOffset, row.bitWidth);
        std::string warning;
        // A wave is stored as a code, not a list index, so it is looked up instead of clamped.
        if (row.id == param::tone_wave) {
            const int32_t index = waveIndexForCode(value);
            if (index < 0)
                warning = "tone_wave: unknown wave code " + std::to_string(value) + ", using d1";
            params[row.id] = index < 0 ? row.defaultValue : index;
        } else {
            if (value > row.maximum)
                warning = std::string(row.key) + ": " + std::to_string(value) + " clamped to "
                          + std::to_string(row.maximum);
            params[row.id] = value > row.maximum ? row.maximum : value;
        }
        if (warnings != nullptr && !warning.empty())
            warnings->push_back(std::move(warning));
    }
    return params;
}

ProgramResult parseProgram(const uint8_t* data, size_t size)
{
    ProgramResult result;
    // Must come first: every later read uses a fixed offset below 201 without checking the size
    // again.
    if (size != programFileSize) {
        result.error = programSizeError(size);
        return result;
    }
    if (std::memcmp(data, "CBIN", 4) != 0 || std::memcmp(data + 8, "nd2p", 4) != 0) {
        result.error = "not a program: missing CBIN/nd2p header";
        return result;
    }
    const uint32_t containerVersion = readU32le(data + 4);
    if (containerVersion != 0) {
        result.error = "unknown container version " + std::to_string(containerVersion);
        return result;
    }
    checkHeader(data, result);
    checkCrcs(data, result);
    decodeChannels(data, result);
    result.ok = true;
    return result;
}

ProgramResult importProgram(const std::string& path)
{
    // The size limit keeps a longer file out of memory, yet file.size still holds its real size
    // for the error text.
    const FileBytes file = readFileBytes(path, programFileSize);
    ProgramResult result;
    if (!file.opened)
        result.error = "cannot open " + path;
    else if (file.size != programFileSize)
        result.error = programSizeError(file.size);
    else
        return parseProgram(file.bytes.data(), file.bytes.size());
    return result;
}

} // namespace zarvo
