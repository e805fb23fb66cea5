/*
 * Reads a bank of programs from a ZIP archive held in memory. parseBank finds the end record,
 * takes the entry count and directory position from it, and lets readEntry go from one central
 * header to the next. Each entry's data is located through its local header, parsed and filed
 * under the program's own index, not its place in the archive. Structural damage sets the bank's
 * error and ends the walk, while a problem within one program adds a warning and the walk goes on.
 */
#include "content/import/BankImport.h"

#include "content/import/Checksums.h"
#include "content/import/EntryName.h"
#include "content/import/FileBytes.h"
#include "content/import/LittleEndian.h"

#include <optional>
#include <utility>

namespace zarvo {

namespace {

constexpr uint32_t endRecordSignature = 0x06054B50;
constexpr uint32_t centralHeaderSignature = 0x02014B50;
constexpr uint32_t localHeaderSignature = 0x04034B50;
constexpr uint64_t endRecordSize = 22;
constexpr uint64_t maxCommentSize = 65535;
constexpr uint64_t centralHeaderSize = 46;
constexpr uint64_t localHeaderSize = 30;

// The archive as a bounded byte range. Every position and length read from it is
// 64-bit, so sums of 16- and 32-bit fields cannot wrap before they are compared.
struct Archive {
    const uint8_t* data;
    uint64_t size;

    // Subtracting only once start is known to be within size keeps this from wrapping, as start +
    // length could. With size 100 and start 90, a length of 20 is refused because only 10 bytes
    // remain.
    bool holds(uint64_t start, uint64_t length) const { return start <= size && length <= size - start; }
    // Neither reader checks bounds, so the range must be known to fit first, through holds or the
    // limits of the scan in findEndRecord.
    uint16_t u16(uint64_t at) const { return readU16le(data + at); }
    uint32_t u32(uint64_t at) const { return readU32le(data + at); }
};

// The end record nearest to the archive's end, leaving room for a comment of up to
// 65,535 bytes.
std::optional<uint64_t> findEndRecord(const Archive& archive)
{
    // The archive must have at least endRecordSize bytes, or this subtraction wraps; parseBank
    // checks that before calling.
    const uint64_t last = archive.size - endRecordSize;
    const uint64_t first = last > maxCommentSize ? last - maxCommentSize : 0;
    // The test compares before it decrements, so the body sees last first and still reaches first,
    // even when that is 0.
    for (uint64_t pos = last + 1; pos-- > first;)
        if (archive.u32(pos) == endRecordSignature)
            return pos;
    return std::nullopt;
}

struct CentralEntry {
    std::string name; // fit for messages
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t dataSize = 0;
    uint64_t localOffset = 0;
    uint64_t next = 0; // position of the following central header
};

std::optional<CentralEntry> readCentralEntry(const Archive& archive, uint64_t h)
{
    if (!archive.holds(h, centralHeaderSize) || archive.u32(h) != centralHeaderSignature)
        return std::nullopt;
    const uint64_t nameLength = archive.u16(h + 28);
    if (!archive.holds(h + centralHeaderSize, nameLength))
        return std::nullopt;
    CentralEntry entry;
    entry.name = entryDisplayName(archive.data + h + centralHeaderSize, nameLength);
    entry.method = archive.u16(h + 10);
    entry.crc = archive.u32(h + 16);
    entry.dataSize = archive.u32(h + 20);
    entry.localOffset = archive.u32(h + 42);
    // The extra field and comment come after the name. A header at 1000 with an 8-byte name and
    // neither of these gives 1054. The sum may lie past the end; readCentralEntry checks it when
    // another entry is due.
    entry.next = h + centralHeaderSize + nameLength + archive.u16(h + 30) + archive.u16(h + 32);
    return entry;
}

// Checks the entry's local header and data range; sets the error and gives nothing when
// either is unusable.
std::optional<uint64_t> locateData(const Archive& archive, const CentralEntry& entry, BankResult& bank)
{
    const uint64_t l = entry.localOffset;
    if (!archive.holds(l, localHeaderSize) || archive.u32(l) != localHeaderSignature) {
        bank.error = entry.name + ": damaged local header";
        return std::nullopt;
    }
    // The name and extra lengths are read again from the local header, since a ZIP entry's extra
    // field may differ in length from the central one.
    const uint64_t start = l + localHeaderSize + archive.u16(l + 26) + archive.u16(l + 28);
    if (!archive.holds(start, entry.dataSize)) {
        bank.error = entry.name + ": entry runs past the end of the archive";
        return std::nullopt;
    }
    return start;
}

void fileProgram(const std::string& name, ProgramResult program, BankResult& bank)
{
    if (!program.ok) {
        bank.warnings.push_back(name + ": " + program.error + ", skipped");
        return;
    }
    const int32_t slot = program.program.programIndex;
    if (slot > maxProgramIndex) {
        bank.warnings.push_back(name + ": program index " + std::to_string(slot) + " out of range, skipped");
        return;
    }
    const auto s = static_cast<size_t>(slot);
    // A later entry replaces the earlier program only if it parsed and its index passed the check
    // above; a skipped one leaves the slot as it was.
    if (bank.present[s])
        bank.warnings.push_back(name + ": slot " + std::to_string(slot) + " used twice, later entry wins");
    for (const auto& warning : program.warnings)
        bank.warnings.push_back(name + ": " + warning);
    bank.present[s] = true;
    // Moved last, because the loop above still reads the program's warnings.
    bank.programs[s] = std::move(program);
}

// Reads one entry whose central header is at h; gives the next header's position, or
// nothing after setting the error that ends the walk.
std::optional<uint64_t> readEntry(const Archive& archive, uint64_t h, BankResult& bank)
{
    const auto entry = readCentralEntry(archive, h);
    if (!entry) {
        bank.error = "damaged ZIP central directory";
        return std::nullopt;
    }
    // One compressed entry fails the whole bank, unlike a program that does not parse, which
    // fileProgram skips.
    if (entry->method != 0) {
        bank.error = entry->name + ": compressed entry, programs must be stored";
        return std::nullopt;
    }
    const auto start = locateData(archive, *entry, bank);
    if (!start)
        return std::nullopt;
    const uint8_t* data = archive.data + *start;
    const auto size = static_cast<size_t>(entry->dataSize);
    // A mismatch is only reported; the program is still parsed and may be filed.
    if (zipCrc32(data, size) != entry->crc)
        bank.warnings.push_back(entry->name + ": ZIP CRC mismatch");
    fileProgram(entry->name, parseProgram(data, size), bank);
    return entry->next;
}

} // namespace

BankResult parseBank(const uint8_t* data, size_t size)
{
    BankResult bank;
    const Archive archive{data, size};
    if (archive.size > maxBankFileSize) {
        bank.error = "bank file too large";
        return bank;
    }
    const auto end = archive.size < endRecordSize ? std::nullopt : findEndRecord(archive);
    if (!end) {
        bank.error = "not a ZIP archive";
        return bank;
    }
    const uint32_t entries = archive.u16(*end + 10);
    if (entries > static_cast<uint32_t>(bankSlots)) {
        bank.error = "bank has " + std::to_string(entries) + " entries, at most 50 allowed";
        return bank;
    }
    // An empty h marks a failed walk. With zero entries the loop does not run, h keeps its value
    // and the result is an ok bank without programs. After a failure, programs filed earlier stay
    // in the bank although ok is false.
    std::optional<uint64_t> h = archive.u32(*end + 16);
    for (uint32_t i = 0; i < entries && h; ++i)
        h = readEntry(archive, *h, bank);
    bank.ok = h.has_value();
    return bank;
}

BankResult importBank(const std::string& path)
{
    const FileBytes file = readFileBytes(path, maxBankFileSize);
    if (file.opened && file.size <= maxBankFileSize)
        return parseBank(file.bytes.data(), file.bytes.size());
    BankResult bank;
    bank.error = file.opened ? "bank file too large" : "cannot open " + path;
    return bank;
}

} // namespace zarvo
