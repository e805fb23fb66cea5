// Stores kits into a range of USER slots, round after round, in the bank that
// ZARVO_DRUMS_TEST_DATA_DIR names. Arguments: first slot, slot count, rounds.
// Kit names are "P<slot>R<round>". Exit code 0 when every store wrote the file.
#include "content/UserBank.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const int first = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    const int rounds = std::atoi(argv[3]);
    UserBank bank;
    bool allWritten = true;
    for (int round = 0; round < rounds; ++round) {
        for (int slot = first; slot < first + count; ++slot) {
            Kit kit;
            kit.name = "P" + juce::String(slot) + "R" + juce::String(round);
            kit.echoTempo = slot;
            allWritten = bank.store(slot, kit) && allWritten;
        }
    }
    return allWritten ? 0 : 1;
}
