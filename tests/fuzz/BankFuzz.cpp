// Fuzz harness of the bank reader.
#include "ProgramChecks.h"
#include "content/import/BankImport.h"

using namespace zarvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const BankResult bank = parseBank(data, size);
    ZARVO_FUZZ_CHECK(bank.ok == bank.error.empty());
    ZARVO_FUZZ_CHECK(fuzz::isDisplayable(bank.error));
    // Warnings must be displayable even when the bank as a whole failed.
    for (const auto& warning : bank.warnings)
        ZARVO_FUZZ_CHECK(fuzz::isDisplayable(warning));
    for (int32_t s = 0; s < bankSlots; ++s) {
        const ProgramResult& program = bank.programs[static_cast<size_t>(s)];
        // A slot whose program did not parse must not be marked present.
        ZARVO_FUZZ_CHECK(program.ok == bank.present[static_cast<size_t>(s)]);
        // Slots without a program skip checkProgram, which would demand an error text of each.
        if (program.ok) {
            ZARVO_FUZZ_CHECK(program.program.programIndex == s);
            fuzz::checkProgram(program);
        }
    }
    return 0;
}
