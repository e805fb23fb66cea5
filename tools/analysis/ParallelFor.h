#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace zarvo::analysis {

// Calls work(i) for every i in 0..count-1 on up to `threads` threads. Each index is
// handled once; results written per index come out the same whatever the thread count.
template <typename Work>
void parallelFor(size_t count, unsigned threads, Work&& work)
{
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned n = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(std::max<size_t>(count, 1))));
    for (unsigned t = 0; t < n; ++t)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < count;)
                work(i);
        });
    for (auto& worker : workers)
        worker.join();
}

} // namespace zarvo::analysis
