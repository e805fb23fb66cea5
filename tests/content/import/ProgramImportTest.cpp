/*
 * Builds 201-byte programs in memory, changes them and checks what parseProgram, decodeChannel and
 * importProgram make of them. programBytes gives a sealed program with zero channel records,
 * putField and putBits write into a record, and seal must follow each change unless a checksum
 * mismatch is wanted. Errors reject a program, while warnings leave it usable with values replaced
 * or clamped. decodeChannel is also called directly on one record, where checksums play no part.
 */
#include "content/import/ProgramImport.h"
#include "engine/WaveCodes.h"
#include "ImportTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace zarvo;
using namespace zarvo::test;

namespace {

ProgramResult parse(const Bytes& b)
{
    return parseProgram(b.data(), b.size());
}

// One change to a program and the full outcome expected from it.
struct ProgramCase {
    const char* what;
    std::function<void(Bytes&)> change; // applied to a sealed program with zero records
    std::string error;                  // empty: the program is expected to be ok
    std::vector<std::string> warnings;
    // Both flags are compared only for programs expected to be ok; after an error they must be
    // false whatever stands here.
    bool fileCrcOk = true;
    bool payloadCrcOk = true;
};

} // namespace

TEST(ProgramImport, ErrorsAndWarningsInTheirOrder)
{
    // The two checksums cover different ranges: the payload's spans bytes 24 to 196, the file's
    // bytes 0 to 198, including the stored payload checksum. A changed byte 12 therefore breaks
    // only the file checksum, byte 100 breaks both, and a changed byte 197 with the file checksum
    // redone breaks only the payload's. The cases with two faults fix the order of the checks: a
    // wrong header is reported before a wrong container version.
    const std::vector<ProgramCase> cases = {
        {"valid", [](Bytes&) {}, "", {}},
        {"200 bytes", [](Bytes& b) { b.pop_back(); }, "not a program: size 200, expected 201 bytes", {}},
        {"202 bytes", [](Bytes& b) { b.push_back(0); }, "not a program: size 202, expected 201 bytes", {}},
        {"empty", [](Bytes& b) { b.clear(); }, "not a program: size 0, expected 201 bytes", {}},
        {"CBIX with a bad container version", [](Bytes& b) { b[3] = 'X'; b[4] = 1; },
         "not a program: missing CBIN/nd2p header", {}},
        {"other content type with a bad container version", [](Bytes& b) { b[11] = 'q'; b[4] = 1; },
         "not a program: missing CBIN/nd2p header", {}},
        {"container version 1", [](Bytes& b) { putU32(b, 4, 1); seal(b); }, "unknown container version 1", {}},
        {"container version 2^32-1", [](Bytes& b) { putU32(b, 4, 0xFFFFFFFF); seal(b); },
         "unknown container version 4294967295", {}},
        {"format version 2 and index 50",
         [](Bytes& b) { putU32(b, 20, 2); putU16(b, 14, 50); seal(b); }, "",
         {"program format version 2, expected 3", "program index 50 out of range 0..49"}},
        {"index 65535", [](Bytes& b) { putU16(b, 14, 65535); seal(b); }, "",
         {"program index 65535 out of range 0..49"}},
        {"header byte 12 changed", [](Bytes& b) { b[12] ^= 0x40; }, "", {"file CRC mismatch"}, false, true},
        {"payload byte 100 changed", [](Bytes& b) { b[100] ^= 0x01; }, "",
         {"file CRC mismatch", "payload CRC mismatch"}, false, false},
        {"stored payload checksum changed", [](Bytes& b) { b[197] ^= 0x01; putU16(b, 199, crc16(b.data(), 199, 0xFFFF)); },
         "", {"payload CRC mismatch"}, true, false},
        {"wave code 45 in channel 2", [](Bytes& b) { putField(b, 2, param::tone_wave, 45); seal(b); }, "",
         {"channel 2: tone_wave: unknown wave code 45, using d1"}},
        {"filter type 7 in channel 1", [](Bytes& b) { putField(b, 1, param::noise_filter_type, 7); seal(b); }, "",
         {"channel 1: noise_filter_type: 7 clamped to 6"}},
        {"every kind at once",
         [](Bytes& b) {
             // The fields are written in a different order from the expected warnings, which go
             // from header to checksums and then by ascending channel.
             putU32(b, 20, 4);
             putU16(b, 14, 60);
             putField(b, 3, param::eq_gain, 63);
             putField(b, 1, param::pan, 41);
             putField(b, 1, param::noise_decay, 63);
             putField(b, 1, param::echo_bpm, 1023);
             putField(b, 1, param::tone_wave, 40);
             putField(b, 6, param::tone_dec_lo, 52);
             seal(b);
             // Comes after sealing, so neither checksum matches. Channel 5's record starts at 29 +
             // 28 * 4 = 141, which makes this byte 9 of the record and mask 0x02 its bit 78. The
             // field ends at bit 80, so that bit is worth 4.
             b[150] ^= 0x02; // channel 5's echo_bpm becomes 4: in range
         },
         "",
         {"program format version 4, expected 3", "program index 60 out of range 0..49", "file CRC mismatch",
          "payload CRC mismatch", "channel 1: noise_decay: 63 clamped to 50", "channel 1: echo_bpm: 1023 clamped to 570",
          "channel 1: tone_wave: unknown wave code 40, using d1", "channel 1: pan: 41 clamped to 40",
          "channel 3: eq_gain: 63 clamped to 48", "channel 6: tone_dec_lo: 52 clamped to 51"},
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = programBytes();
        c.change(b);
        const ProgramResult r = parse(b);
        EXPECT_EQ(r.ok, c.error.empty());
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.warnings, c.warnings);
        if (r.ok) {
            EXPECT_EQ(r.fileCrcOk, c.fileCrcOk);
            EXPECT_EQ(r.payloadCrcOk, c.payloadCrcOk);
        } else {
            // A rejected program must not hand out half-decoded data: the flags stay false and the
            // channels keep their defaults.
            EXPECT_FALSE(r.fileCrcOk);
            EXPECT_FALSE(r.payloadCrcOk);
            EXPECT_EQ(r.program.channels, Program{}.channels);
        }
    }
}

// The generator seals with an independent CRC-16 and places a few fields by hand.
TEST(ProgramImport, ReadsTheGeneratedProgram)
{
    const Bytes file = readFixture("valid.nd2p");
    Bytes mine = programBytes(7, 0xBEEF);
    // Set as plain bytes instead of through putField, which takes its positions from paramInfo; a
    // wrong offset in that table can't hide here.
    mine[29 + 0] = 0x2C;
    mine[29 + 8] = 0x01;
    mine[29 + 10] = 0x80;
    mine[29 + 25] = 0xA0;
    seal(mine);
    // Compared before parsing, so a disagreement between builder and fixture isn't mistaken for a
    // parser fault.
    EXPECT_EQ(mine, file) << "the test's own sealing disagrees with the generator";

    const ProgramResult r = parse(file);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_TRUE(r.fileCrcOk && r.payloadCrcOk);
    EXPECT_EQ(r.program.word12, 0xBEEF);
    EXPECT_EQ(r.program.programIndex, 7);
    const ChannelParams& c1 = r.program.channels[0];
    EXPECT_EQ(c1[param::noise_filter_type], 5); // bits 2-4 of 0x2C: 00 101 100
    EXPECT_EQ(c1[param::noise_filter_freq], 32); // bits 5-10: 100 000
    EXPECT_EQ(c1[param::echo_bpm], 513);         // bits 71-80: 1 00000000 1
    EXPECT_EQ(c1[param::pan], 40);               // bits 200-205: 101000
    EXPECT_EQ(c1[param::tone_wave], 15);         // wave code 0 is "H1 Harmonic 1"
    EXPECT_EQ(c1[param::level], 0);
    for (size_t n = 1; n < 6; ++n)
        for (int32_t id = 0; id < numParams; ++id)
            EXPECT_EQ(r.program.channels[n][id], id == param::tone_wave ? 15 : 0) << paramInfo(id).key;
}

TEST(ProgramImport, DecodesEveryFieldOfEveryChannel)
{
    Bytes b = programBytes();
    Program expected;
    for (int n = 1; n <= 6; ++n)
        for (int32_t id = 0; id < numParams; ++id) {
            // tone_wave is held as a list index, so its range comes from the number of waves
            // instead of the table's maximum.
            const int32_t max = id == param::tone_wave ? numWaves - 1 : paramInfo(id).maximum;
            // Both ends of every range and values between, different per channel.
            const int32_t value = n == 1 ? max : n == 2 ? 0 : (id * 7 + n * 13) % (max + 1);
            // The expectation holds the index while the record gets the matching wave code. The
            // modulus max + 1 keeps values in range: for id 3 in channel 4 with a maximum of 50,
            // 21 + 52 = 73 becomes 73 % 51 = 22.
            expected.channels[static_cast<size_t>(n - 1)][id] = value;
            putField(b, n, id, static_cast<uint32_t>(id == param::tone_wave ? waveCodeForIndex(value) : value));
        }
    seal(b);
    const ProgramResult r = parse(b);
    ASSERT_TRUE(r.ok);
    // front() is evaluated only when the expectation fails, so never on an empty list.
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    EXPECT_EQ(r.program.channels, expected.channels);
}

TEST(ProgramImport, IgnoredBytesAndBitsDoNotChangeTheChannels)
{
    Bytes b = programBytes();
    // A value other than zero, so that the comparison below is not just between empty channels.
    putField(b, 4, param::tone_pitch, 200);
    seal(b);
    const ProgramResult before = parse(b);

    // Bytes 20 to 23 are left out: they hold the format version, and changing it would raise a
    // warning.
    for (size_t i : {16, 17, 18, 19, 24, 25, 26, 27, 28})
        b[i] = 0xA5;
    // The bits of a record that belong to no parameter.
    for (int n = 1; n <= 6; ++n)
        for (auto [offset, width] : {std::pair{0, 2}, {16, 6}, {28, 2}, {54, 3}, {97, 5}, {133, 3}, {206, 18}})
            putBits(b, n, offset, width, ~0u);
    // Needed again because bytes from 24 on and the records count towards both checksums; without
    // it the warnings would not be empty.
    seal(b);
    const ProgramResult after = parse(b);
    ASSERT_TRUE(after.ok);
    EXPECT_TRUE(after.warnings.empty());
    EXPECT_EQ(after.program.channels, before.program.channels);
    EXPECT_EQ(after.program.channels[3][param::tone_pitch], 200);
}

TEST(ProgramImport, WaveCodesBecomeListIndexes)
{
    // Known codes are checked by mapping the index back to its code. Codes from numWaves up to 63
    // must give index 26 and a warning, here without the "channel 1: " that parseProgram puts in
    // front.
    for (int32_t code = 0; code < 64; ++code) {
        Bytes program = programBytes();
        putField(program, 1, param::tone_wave, static_cast<uint32_t>(code));
        std::vector<std::string> warnings;
        // Offset 29 is where channel 1's record starts. No seal is needed, since decodeChannel
        // sees only the record.
        const ChannelParams params = decodeChannel(program.data() + 29, &warnings);
        if (code < numWaves) {
            EXPECT_EQ(waveCodeForIndex(params[param::tone_wave]), code);
            EXPECT_TRUE(warnings.empty());
        } else {
            EXPECT_EQ(params[param::tone_wave], 26);
            EXPECT_EQ(warnings, std::vector<std::string>{"tone_wave: unknown wave code " + std::to_string(code)
                                                         + ", using d1"});
        }
    }
    Bytes program = programBytes();
    putField(program, 1, param::tone_wave, 7);
    // A null warning list is allowed. Code 7 is a known code that leads to the same index 26 as
    // the fallback.
    EXPECT_EQ(decodeChannel(program.data() + 29, nullptr)[param::tone_wave], 26); // "d1 Drum head 1"
}

TEST(ProgramImport, EveryFieldAboveItsMaximumIsClamped)
{
    for (const ParamInfo& row : paramInfos) {
        // The largest value the field's bits can hold: 10 bits give 1023, which echo_bpm must
        // bring down to 570.
        const int32_t top = (1 << row.bitWidth) - 1;
        // An unknown wave code is replaced, not clamped, and a field whose maximum fills all its
        // bits can't hold anything above it.
        if (row.id == param::tone_wave || top == row.maximum)
            continue;
        SCOPED_TRACE(std::string(row.key));
        Bytes program = programBytes();
        putField(program, 1, row.id, static_cast<uint32_t>(top));
        std::vector<std::string> warnings;
        const ChannelParams params = decodeChannel(program.data() + 29, &warnings);
        EXPECT_EQ(params[row.id], row.maximum);
        EXPECT_EQ(warnings, std::vector<std::string>{std::string(row.key) + ": " + std::to_string(top)
                                                     + " clamped to " + std::to_string(row.maximum)});
        // Clamping must not depend on whether anyone collects the warnings.
        EXPECT_EQ(decodeChannel(program.data() + 29, nullptr), params);
    }
}

TEST(ProgramImport, ImportsFilesAndChecksTheSizeBeforeReading)
{
    const ProgramResult fromFile = importProgram(fixturePath("valid.nd2p"));
    EXPECT_TRUE(fromFile.ok);
    EXPECT_EQ(fromFile.program.programIndex, 7);

    // The two-byte letter in the name must come back unchanged in the error text.
    const std::string missing = tempPath("missing \xc3\xa9.nd2p");
    const ProgramResult notThere = importProgram(missing);
    EXPECT_FALSE(notThere.ok);
    EXPECT_EQ(notThere.error, "cannot open " + missing);
    EXPECT_TRUE(notThere.warnings.empty());

    // A folder exists but can't be read as a program, and counts as a file that can't be opened.
    EXPECT_EQ(importProgram(std::filesystem::temp_directory_path().string()).error,
              "cannot open " + std::filesystem::temp_directory_path().string());

    // A sparse 8 GiB file: reading it whole would exhaust memory.
    const std::string huge = tempPath("huge.nd2p");
    { std::ofstream(huge, std::ios::binary).put('C'); }
    // The ull suffix makes the shift 64 bits wide; 8 << 30 doesn't fit a 32-bit int. The message
    // below must show the size uncut as well.
    std::filesystem::resize_file(huge, 8ull << 30);
    EXPECT_EQ(importProgram(huge).error, "not a program: size 8589934592, expected 201 bytes");
    std::filesystem::remove(huge);
}
