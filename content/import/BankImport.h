#pragma once

#include "content/import/ProgramImport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zarvo {

inline constexpr int32_t bankSlots = 50;
// Real banks are a few kilobytes; anything larger than this is not read at all.
inline constexpr uint64_t maxBankFileSize = 16ull * 1024 * 1024;

// What reading a ".nd2_bank" archive gave. Large (50 program results): the editor keeps
// it on the heap in a std::shared_ptr, so it moves but never copies.
struct BankResult {
    bool ok = false;                   // the archive was read to its end
    std::string error;                 // UTF-8, the one fatal error
    std::vector<std::string> warnings; // UTF-8, each starting with the entry's name
    std::array<bool, bankSlots> present{};
    std::array<ProgramResult, bankSlots> programs{}; // as parsed, own warnings unprefixed

    BankResult() = default;
    BankResult(BankResult&&) noexcept = default;
    BankResult& operator=(BankResult&&) noexcept = default;
    BankResult(const BankResult&) = delete;
    BankResult& operator=(const BankResult&) = delete;
    ~BankResult() = default;
};

BankResult parseBank(const uint8_t* data, size_t size);

// Reads and parses the file named by a UTF-8 path; a file above maxBankFileSize is not read.
BankResult importBank(const std::string& path);

} // namespace zarvo
