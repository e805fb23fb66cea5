#pragma once

#include "content/import/Program.h"
#include "engine/ChannelParams.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zarvo {

inline constexpr size_t programFileSize = 201;
inline constexpr int32_t maxProgramIndex = 49;

// What reading a ".nd2p" program gave: a fatal error, or a usable program with the
// warnings found on the way.
struct ProgramResult {
    bool ok = false;
    bool fileCrcOk = false;
    bool payloadCrcOk = false;
    std::string error;                 // UTF-8; empty when ok
    std::vector<std::string> warnings; // UTF-8, in the order found
    Program program;
};

ProgramResult parseProgram(const uint8_t* data, size_t size);

// Reads and parses the file named by a UTF-8 path; a file of the wrong size is not read.
ProgramResult importProgram(const std::string& path);

// One 28-byte packed channel record; with null warnings nothing is reported.
ChannelParams decodeChannel(const uint8_t* record, std::vector<std::string>* warnings);

// "not a program: size N, expected 201 bytes".
std::string programSizeError(uint64_t size);

} // namespace zarvo
