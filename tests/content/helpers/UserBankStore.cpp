// Stores kits into a range of USER slots, round after round, in the bank that
// ZARVO_DRUMS_TEST_DATA_DIR names. Arguments: first slot, slot count, rounds, and
// optionally "unprivileged": when run as root, switch to the user "nobody" first, so
// file permissions apply. Kit names are "P<slot>R<round>". Exit code 0 when every
// store wrote the file, else 10 + the StoreError of the first store that did not;
// 2 for wrong arguments, 3 when the user could not be switched.
#include "content/UserBank.h"

#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

bool becomeUnprivileged()
{
    if (::geteuid() != 0)
        return true;
    const auto* nobody = ::getpwnam("nobody");
    return nobody != nullptr && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0
        && ::setuid(nobody->pw_uid) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && !(argc == 5 && std::strcmp(argv[4], "unprivileged") == 0))
        return 2;
    if (argc == 5 && !becomeUnprivileged())
        return 3;
    const int first = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    const int rounds = std::atoi(argv[3]);
    UserBank bank;
    auto firstError = UserBank::StoreError::none;
    for (int round = 0; round < rounds; ++round) {
        for (int slot = first; slot < first + count; ++slot) {
            Kit kit;
            kit.name = "P" + juce::String(slot) + "R" + juce::String(round);
            kit.echoTempo = slot;
            const auto result = bank.store(slot, kit);
            if (!result && firstError == UserBank::StoreError::none)
                firstError = result.error;
        }
    }
    return firstError == UserBank::StoreError::none ? 0 : 10 + static_cast<int>(firstError);
}
