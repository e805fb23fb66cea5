// Real-time factor of the whole processor: processBlock at 48 kHz in 512-sample blocks,
// a heavy kit playing sixteenth notes at 174 BPM, with two audition previews running.
#include "HeavyKit.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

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

} // namespace

// This machine's speed varies from run to run: five runs, reported as median and spread.
int main()
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    constexpr int runs = 5;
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
    return 0;
}
