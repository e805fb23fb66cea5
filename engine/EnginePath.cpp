#include "engine/EnginePath.h"

#include <cstdlib>
#include <cstring>

namespace zarvo {

bool vectorLanesAvailable()
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool available = __builtin_cpu_supports("avx2") != 0;
    return available;
#else
    return false;
#endif
}

bool referencePathForced()
{
    static const bool forced = [] {
        const char* value = std::getenv("ZARVO_REFERENCE_PATH");
        return value != nullptr && std::strcmp(value, "") != 0 && std::strcmp(value, "0") != 0;
    }();
    return forced;
}

} // namespace zarvo
