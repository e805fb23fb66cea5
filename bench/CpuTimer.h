#pragma once

#include <chrono>
#include <ctime>

namespace zarvo::bench {

// CPU time of the calling thread in seconds: what a real-time factor divides by.
inline double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Wall-clock seconds for single block timings (what an audio callback deadline sees).
inline double wallSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace zarvo::bench
