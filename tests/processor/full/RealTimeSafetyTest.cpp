/*
 * Checks that fifty processBlock calls make no heap allocation through operator new and take no
 * lock through pthread_mutex_lock. The replaced functions add to shared counters while one flag is
 * set. The test therefore prepares its input first, sets the flag, runs the blocks, clears the
 * flag and only then reads the counters. Notes, a trigger request, a learn channel and a parameter
 * edit are waiting when the first counted block starts.
 */
#include "ProcessorFixture.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

// Counts heap allocations and mutex locks made while `counting` is set, so a test can
// prove that the audio callback does neither. Every form of operator new and delete is
// replaced (plain, array, nothrow, aligned, sized), all on malloc and free, so no
// allocation made by one form is released by another's allocator (the sanitizers
// would report that as a mismatch). GCC cannot see across the replacement that free
// is right for memory from this operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// One flag for the whole process: work that another thread does during the counted blocks is
// counted too.
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };
std::atomic<int> locks { 0 };

// Serves the throwing and the nothrow forms alike, so it reports failure as null and leaves the
// throwing to allocateOrThrow. An alignment of 0 asks for the default one.
void* allocate(std::size_t size, std::size_t alignment = 0) noexcept
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1);
    // malloc(0) may return null, which would pass for a failure, while operator new owes a
    // non-null pointer even for size 0.
    size = std::max<std::size_t>(size, 1);
    // malloc already aligns for max_align_t, so only stricter requests need aligned_alloc.
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    // The size is rounded up to a multiple of the alignment: 100 bytes at 64 give 163 / 64 * 64 =
    // 128.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment = 0)
{
    if (void* p = allocate(size, alignment))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate(size, static_cast<std::size_t>(a));
}
// free also takes memory from aligned_alloc, so the sized and aligned forms can ignore their extra
// arguments.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

// Stands in front of the C library's function of the same name; RTLD_NEXT finds that one as the
// next definition in the search order, and the call is passed on to it.
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    using Lock = int (*)(pthread_mutex_t*);
    static const auto real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (counting.load(std::memory_order_relaxed))
        locks.fetch_add(1);
    return real(mutex);
}

using RealTimeSafety = ProcessorFixture;

TEST_F(RealTimeSafety, AudioCallbackNeitherAllocatesNorLocks)
{
    ASSERT_TRUE(processor->enableAllBuses());
    processor->prepareToPlay(48000.0, 512);
    processor->setChannelSetting(ChannelSetting::output, 2, 3);
    processor->previewSound(zarvo::ChannelParams {}, 0);
    // An uncounted block, so that work done only on first use stays out of the count.
    process(512);

    juce::MidiBuffer midi;
    for (int i = 0; i < 16; ++i)
        midi.addEvent(juce::MidiMessage::noteOn(1, 36 + i % 6, static_cast<juce::uint8>(100)), i * 30);
    processor->requestTrigger(4);
    processor->learnChannel = 1;
    zarvo::host::setIntValue(processor->channelParam(0, zarvo::param::tone_wave), 5);
    juce::AudioBuffer<float> block(14, 512);

    // All MIDI buffers are built and filled before counting starts. Only the first holds notes;
    // the other 49 blocks run on without new ones.
    std::vector<juce::MidiBuffer> blocks(50);
    blocks[0] = midi;
    counting = true;
    for (auto& blockMidi : blocks)
        processor->processBlock(block, blockMidi);
    // Cleared before the assertions, which may allocate themselves.
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(locks.load(), 0);
}
