/*
 * Feeds ZIP banks to parseBank as bytes and to importBank as files, and compares what comes back
 * with a fixed expectation. Most tests read a fixture, and the damage cases change one field or
 * byte range in a copy of it. Nearly all of them end in expectBank, which checks error, warnings
 * and slots together. An error and filled slots can go together: programs read before the fault
 * stay in the result.
 */
#include "content/import/BankImport.h"
#include "ImportTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <type_traits>

using namespace zarvo;
using namespace zarvo::test;

// Fails the build if a BankResult can be copied or if moving it might throw, so results are
// returned by move and passed on by reference.
static_assert(!std::is_copy_constructible_v<BankResult> && std::is_nothrow_move_constructible_v<BankResult>);

namespace {

// U+FFFD in UTF-8, three bytes long; it stands in for name bytes that can't be shown.
const std::string fffd = "\xEF\xBF\xBD";

BankResult parse(const Bytes& b)
{
    return parseBank(b.data(), b.size());
}

// Turns the presence flags into slot numbers, so a failed comparison prints which slots differ.
std::set<int> presentSlots(const BankResult& bank)
{
    std::set<int> slots;
    for (int s = 0; s < bankSlots; ++s)
        if (bank.present[static_cast<size_t>(s)])
            slots.insert(s);
    return slots;
}

// Checks a whole result. An empty error text means the bank must be ok, and the warnings must
// match in order as well as in wording.
void expectBank(const BankResult& bank, const std::string& error, const std::vector<std::string>& warnings,
                const std::set<int>& slots)
{
    EXPECT_EQ(bank.ok, error.empty());
    EXPECT_EQ(bank.error, error);
    EXPECT_EQ(bank.warnings, warnings);
    EXPECT_EQ(presentSlots(bank), slots);
    for (int s = 0; s < bankSlots; ++s) {
        const ProgramResult& p = bank.programs[static_cast<size_t>(s)];
        // Checked for each slot, not only the expected ones: a program left behind in a slot whose
        // presence flag is off fails here.
        EXPECT_EQ(p.ok, slots.count(s) == 1) << "slot " << s;
        if (p.ok) {
            EXPECT_EQ(p.program.programIndex, s);
        }
    }
}

// Position of the n-th (0-based) header with the given signature byte pair after "PK".
size_t findHeader(const Bytes& b, uint8_t kind, int n)
{
    // Written as i + 4 <= size because size - 4 would wrap for fewer than four bytes. The
    // countdown of n comes last in the condition, so it runs only on a full signature match: with
    // n = 1 the first match lowers it to 0 and the second is returned.
    for (size_t i = 0; i + 4 <= b.size(); ++i)
        if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == kind && b[i + 3] == kind + 1 && n-- == 0)
            return i;
    // The failure is recorded without stopping the test, so the caller goes on with position 0.
    ADD_FAILURE() << "header not found";
    return 0;
}

// Kind 1 matches the bytes 1, 2 of a central directory header, kind 3 below the bytes 3, 4 of a
// local header.
size_t central(const Bytes& b, int n) { return findHeader(b, 1, n); }
size_t local(const Bytes& b, int n) { return findHeader(b, 3, n); }
// Holds only for an archive without a comment and of at least 22 bytes, the size of a bare end
// record.
size_t endRecord(const Bytes& b) { return b.size() - 22; }

} // namespace

// Banks written by zipfile (see make_import_fixtures.py).
TEST(BankImport, GeneratedBanks)
{
    struct Case {
        const char* file;
        std::string error;
        std::vector<std::string> warnings;
        std::set<int> slots;
    };
    const std::string longName(254, 'a'); // 254 letters, then a two-byte letter past the limit
    // Some findings stop the import and others only warn. A compressed p1.nd2p ends it with slot 0
    // kept, and 51 entries are refused with no slot filled, while a wrong size or an index of 50
    // skips that entry and leaves the bank ok. An archive comment has a 16-bit length, so 65535
    // bytes is the longest that can be found.
    const std::vector<Case> cases = {
        {"empty.nd2_bank", "", {}, {}},
        {"three.nd2_bank", "", {}, {0, 1, 2}},
        {"entries51.nd2_bank", "bank has 51 entries, at most 50 allowed", {}, {}},
        {"deflated.nd2_bank", "p1.nd2p: compressed entry, programs must be stored", {}, {0}},
        {"skipped.nd2_bank", "",
         {"x.nd2p: not a program: size 200, expected 201 bytes, skipped",
          "dir/: not a program: size 0, expected 201 bytes, skipped"},
         {4}},
        {"duplicate.nd2_bank", "", {"b: slot 3 used twice, later entry wins"}, {3}},
        {"index50.nd2_bank", "", {"p50.nd2p: program index 50 out of range, skipped"}, {}},
        {"crc.nd2_bank", "", {"bad.nd2p: ZIP CRC mismatch", "bad.nd2p: file CRC mismatch"}, {7}},
        {"comment65535.nd2_bank", "", {}, {5}},
        {"comment65536.nd2_bank", "not a ZIP archive", {}, {}},
        {"names.nd2_bank", "",
         {"bad" + fffd + fffd + fffd + "(" + fffd + ": not a program: size 200, expected 201 bytes, skipped",
          longName + ": not a program: size 200, expected 201 bytes, skipped"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        expectBank(parse(readFixture(c.file)), c.error, c.warnings, c.slots);
    }
}

TEST(BankImport, KeepsEachProgramAsParsed)
{
    const BankResult three = parse(readFixture("three.nd2_bank"));
    // word12 is 100, 101 and 102 in slots 0 to 2, so mixed-up or repeated programs would show.
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(three.programs[static_cast<size_t>(s)].program.word12, 100 + s);
        EXPECT_TRUE(three.programs[static_cast<size_t>(s)].warnings.empty());
    }
    const BankResult duplicate = parse(readFixture("duplicate.nd2_bank"));
    EXPECT_EQ(duplicate.programs[3].program.word12, 2); // "b", the later entry

    const BankResult crc = parse(readFixture("crc.nd2_bank"));
    // The program's own list has the bare message; the bank's list repeats it behind "bad.nd2p: ".
    // The ZIP CRC mismatch appears in the bank's list alone.
    EXPECT_EQ(crc.programs[7].warnings, std::vector<std::string>{"file CRC mismatch"}); // unprefixed
    EXPECT_FALSE(crc.programs[7].fileCrcOk);
}

// Hostile and damaged variants of a valid three-entry bank.
TEST(BankImport, DamagedArchives)
{
    const Bytes three = readFixture("three.nd2_bank");
    // readFixture gives no bytes for a file it can't open, and endRecord would then wrap; the test
    // stops here instead.
    ASSERT_GT(three.size(), 22u);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        std::string error;
        std::set<int> slots;
    };
    // Slots show how far the import got. A bad name length in the third central header leaves
    // slots 0 and 1, but a bad comment length in the first still leaves slot 0, because it only
    // spoils the way to the next header. The offsets size - 45 and size - 29 leave one byte less
    // than the 46 and 30 bytes of a central and a local header.
    const std::vector<Case> cases = {
        {"only the end record", [](Bytes& b) { b.erase(b.begin(), b.end() - 22); },
         "damaged ZIP central directory", {}},
        {"directory offset past the end", [](Bytes& b) { putU32(b, endRecord(b) + 16, 0xFFFFFFFF); },
         "damaged ZIP central directory", {}},
        {"directory at the end record", [](Bytes& b) { putU32(b, endRecord(b) + 16, uint32_t(endRecord(b))); },
         "damaged ZIP central directory", {}},
        {"header cut by the end", [](Bytes& b) { putU32(b, endRecord(b) + 16, uint32_t(b.size() - 45)); },
         "damaged ZIP central directory", {}},
        {"broken central signature", [](Bytes& b) { b[central(b, 0) + 2] = 9; },
         "damaged ZIP central directory", {}},
        {"name length past the end", [](Bytes& b) { putU16(b, central(b, 2) + 28, 0xFFFF); },
         "damaged ZIP central directory", {0, 1}},
        {"more entries counted than held", [](Bytes& b) { putU16(b, endRecord(b) + 10, 4); },
         "damaged ZIP central directory", {0, 1, 2}},
        {"comment length past the end", [](Bytes& b) { putU16(b, central(b, 0) + 32, 0xFFFF); },
         "damaged ZIP central directory", {0}},
        {"local offset past the end", [](Bytes& b) { putU32(b, central(b, 1) + 42, 0xFFFFFFFF); },
         "p1.nd2p: damaged local header", {0}},
        {"local header cut by the end", [](Bytes& b) { putU32(b, central(b, 1) + 42, uint32_t(b.size() - 29)); },
         "p1.nd2p: damaged local header", {0}},
        {"broken local signature", [](Bytes& b) { b[local(b, 0) + 3] = 0; },
         "p0.nd2p: damaged local header", {}},
        {"data size past the end", [](Bytes& b) { putU32(b, central(b, 2) + 20, 0xFFFFFFFF); },
         "p2.nd2p: entry runs past the end of the archive", {0, 1}},
        {"local extra field past the end", [](Bytes& b) { putU16(b, local(b, 0) + 28, 0xFFFF); },
         "p0.nd2p: entry runs past the end of the archive", {}},
        {"fewer entries counted than held", [](Bytes& b) { putU16(b, endRecord(b) + 10, 2); }, "", {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so the changes don't add up.
        Bytes b = three;
        c.change(b);
        expectBank(parse(b), c.error, {}, c.slots);
    }
}

TEST(BankImport, EveryTruncationIsNotAZipArchive)
{
    const Bytes three = readFixture("three.nd2_bank");
    for (size_t size = 0; size < three.size(); ++size) {
        // Size 0 comes with a null pointer, which must give the same error as any other cut. The
        // end record closes the archive, so each shorter prefix lacks part of it.
        const BankResult bank = parseBank(size == 0 ? nullptr : three.data(), size);
        ASSERT_EQ(bank.error, "not a ZIP archive") << "size " << size;
        ASSERT_TRUE(bank.warnings.empty());
    }
}

TEST(BankImport, ImportsFilesUpToTheSizeLimit)
{
    EXPECT_EQ(presentSlots(importBank(fixturePath("three.nd2_bank"))), (std::set<int>{0, 1, 2}));

    const std::string missing = tempPath("missing.nd2_bank");
    // tempPath removes a file of that name first, so this path is known not to exist.
    EXPECT_EQ(importBank(missing).error, "cannot open " + missing);

    // Sparse files of zeros: the limit itself is read, one byte more is refused unread.
    const std::string big = tempPath("big.nd2_bank");
    { std::ofstream(big, std::ios::binary).put('P'); }
    std::filesystem::resize_file(big, maxBankFileSize);
    // Zeros are no archive, so the error tells the two outcomes apart: this one means the size was
    // accepted and the content looked at.
    EXPECT_EQ(importBank(big).error, "not a ZIP archive");
    std::filesystem::resize_file(big, maxBankFileSize + 1);
    EXPECT_EQ(importBank(big).error, "bank file too large");
    std::filesystem::resize_file(big, 8ull << 30);
    EXPECT_EQ(importBank(big).error, "bank file too large");
    std::filesystem::remove(big);

    // The limit also holds for bytes already in memory, and is reported ahead of the missing ZIP
    // structure.
    const Bytes tooLarge(maxBankFileSize + 1, 0);
    EXPECT_EQ(parse(tooLarge).error, "bank file too large");
}
