// The whole processor of the full edition, in three measurements:
//  - real-time factor: processBlock at 48 kHz in 512-sample blocks, a heavy kit
//    playing sixteenth notes at 174 BPM, with two audition previews running;
//  - an idle instance (no notes, nothing ringing) beside one playing the default kit on
//    every sixteenth, block by block in turn: the ratio of their CPU times;
//  - the heap a second prepared instance adds.
#include "HeavyKit.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <memory>

namespace {

Kit heavyKit()
{
    Kit kit;
    for (int c = 0; c < 6; ++c)
        kit.channels[static_cast<size_t>(c)] = zarvo::bench::heavyChannel(c);
    return kit;
}

constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr double seconds = 20.0;

struct Run {
    double factor;     // audio seconds per CPU second
    double worstBlock; // seconds
};

Run runOnce()
{
    PluginProcessor processor;
    processor.enableAllBuses();
    processor.applyKit(heavyKit());
    for (int c = 0; c < 6; ++c) // as the engine benchmark: channel 0 on the main bus, the others on aux 1..5
        processor.setChannelSetting(ChannelSetting::output, c, c);
    processor.setRateAndBufferSizeDetails(rate, blockSize);
    processor.prepareToPlay(rate, blockSize);

    juce::AudioBuffer<float> buffer(processor.getTotalNumOutputChannels(), blockSize);
    const double sixteenth = 60.0 / 174.0 / 4.0 * rate;
    const int blocks = static_cast<int>(seconds * rate / blockSize);
    double nextHit = 0.0;
    int channel = 0;
    double worst = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b) {
        if (b % 200 == 0) { // keep two previews going: a kit and a sound
            processor.previewKit(heavyKit());
            buffer.clear();
        }
        juce::MidiBuffer midi;
        const double blockStart = static_cast<double>(b) * blockSize;
        while (nextHit < blockStart + blockSize) {
            const int offset = std::max(0, static_cast<int>(nextHit - blockStart));
            midi.addEvent(juce::MidiMessage::noteOn(1, 36 + channel, static_cast<juce::uint8>(110)), offset);
            channel = (channel + 1) % 6;
            nextHit += sixteenth;
        }
        const auto t0 = std::chrono::steady_clock::now();
        processor.processBlock(buffer, midi);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, took);
        if (b % 200 == 100)
            processor.previewSound(heavyKit().channels[0], 0);
    }
    const double cpu = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds / cpu, worst};
}

double cpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::unique_ptr<PluginProcessor> preparedProcessor()
{
    auto processor = std::make_unique<PluginProcessor>();
    processor->setRateAndBufferSizeDetails(rate, blockSize);
    processor->prepareToPlay(rate, blockSize);
    return processor;
}

// CPU time of an idle instance over that of one playing the default kit, both on
// the main bus, in alternating blocks.
double idleOverPlaying()
{
    auto playing = preparedProcessor();
    auto idle = preparedProcessor();
    juce::AudioBuffer<float> buffer(playing->getTotalNumOutputChannels(), blockSize);
    const double sixteenth = 60.0 / 174.0 / 4.0 * rate;
    const int blocks = static_cast<int>(seconds * rate / blockSize);
    double nextHit = 0.0;
    double playingSeconds = 0.0, idleSeconds = 0.0;
    juce::MidiBuffer none;
    for (int b = 0; b < blocks; ++b) {
        juce::MidiBuffer midi;
        const double blockStart = static_cast<double>(b) * blockSize;
        for (; nextHit < blockStart + blockSize; nextHit += sixteenth)
            for (int c = 0; c < 6; ++c)
                midi.addEvent(juce::MidiMessage::noteOn(1, 36 + c, static_cast<juce::uint8>(110)),
                              std::max(0, static_cast<int>(nextHit - blockStart)));
        double t = cpuSeconds();
        playing->processBlock(buffer, midi);
        playingSeconds += cpuSeconds() - t;
        t = cpuSeconds();
        idle->processBlock(buffer, none);
        idleSeconds += cpuSeconds() - t;
    }
    return idleSeconds / playingSeconds;
}

struct InstanceMemory {
    double constructed; // KiB after construction
    double prepared;    // KiB more after prepareToPlay (engine re-created, resampler designed)
};

// Heap a second instance adds, split into construction and preparation.
InstanceMemory secondInstance()
{
    auto first = preparedProcessor();
    const double before = static_cast<double>(mallinfo2().uordblks);
    auto second = std::make_unique<PluginProcessor>();
    const double constructed = static_cast<double>(mallinfo2().uordblks);
    second->setRateAndBufferSizeDetails(rate, blockSize);
    second->prepareToPlay(rate, blockSize);
    const double prepared = static_cast<double>(mallinfo2().uordblks);
    return { (constructed - before) / 1024.0, (prepared - constructed) / 1024.0 };
}

template <class T>
void printSpread(const char* label, std::array<T, 5> values, const char* unit)
{
    std::sort(values.begin(), values.end());
    std::printf("  %s: median %.3f%s (%.3f .. %.3f)\n", label, values[2], unit, values[0], values[4]);
}

} // namespace

// This machine's speed varies from run to run: five runs, reported as median and spread.
// With the argument "idle" only the idle measurement runs (for profiling it).
int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    constexpr int runs = 5;
    const bool idleOnly = argc > 1 && std::strcmp(argv[1], "idle") == 0;
    if (idleOnly) {
        std::array<double, runs> ratios {};
        for (double& r : ratios)
            r = idleOverPlaying();
        printSpread("idle / playing CPU time", ratios, "");
        return 0;
    }
    std::array<Run, runs> results{};
    for (Run& r : results)
        r = runOnce();
    std::sort(results.begin(), results.end(), [](const Run& a, const Run& b) { return a.factor < b.factor; });
    double worst = 0.0;
    for (const Run& r : results)
        worst = std::max(worst, r.worstBlock);
    const double blockDuration = blockSize / rate;
    std::printf("processor, heavy kit, 14 outputs, previews, 48 kHz, 512-sample blocks, %d runs\n", runs);
    std::printf("  real-time factor: median %.1fx (%.1fx .. %.1fx)\n", results[runs / 2].factor, results[0].factor,
                results[runs - 1].factor);
    std::printf("  worst block: %.3f ms of %.3f ms (%.1f%%)\n", worst * 1e3, blockDuration * 1e3,
                100.0 * worst / blockDuration);

    std::array<double, runs> ratios {};
    for (double& r : ratios)
        r = idleOverPlaying();
    std::printf("idle instance beside one playing the default kit on every sixteenth, 48 kHz, %d runs\n", runs);
    printSpread("idle / playing CPU time", ratios, "");

    const InstanceMemory memory = secondInstance();
    std::printf("memory a second instance adds (heap), 48 kHz\n");
    std::printf("  %.0f KiB: %.0f KiB constructed (the processor object itself %.0f KiB), %.0f KiB more once prepared\n",
                memory.constructed + memory.prepared, memory.constructed, sizeof(PluginProcessor) / 1024.0,
                memory.prepared);
    return 0;
}
