// Fuzz harness of the program reader.
#include "ProgramChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zarvo::fuzz::checkProgram(zarvo::parseProgram(data, size));
    return 0;
}
