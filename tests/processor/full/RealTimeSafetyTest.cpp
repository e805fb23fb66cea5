#include "ProcessorFixture.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

// Counts heap allocations and mutex locks made while `counting` is set, so a test can
// prove that the audio callback does neither. The replaced operator new allocates with
// malloc, so freeing with free is right; GCC cannot see that across the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };
std::atomic<int> locks { 0 };
} // namespace

void* operator new(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
    process(512);

    juce::MidiBuffer midi;
    for (int i = 0; i < 16; ++i)
        midi.addEvent(juce::MidiMessage::noteOn(1, 36 + i % 6, static_cast<juce::uint8>(100)), i * 30);
    processor->requestTrigger(4);
    processor->learnChannel = 1;
    zarvo::host::setIntValue(processor->channelParam(0, zarvo::param::tone_wave), 5);
    juce::AudioBuffer<float> block(14, 512);

    std::vector<juce::MidiBuffer> blocks(50);
    blocks[0] = midi;
    counting = true;
    for (auto& blockMidi : blocks)
        processor->processBlock(block, blockMidi);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(locks.load(), 0);
}
