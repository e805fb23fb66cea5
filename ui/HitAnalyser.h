#pragma once

#include "engine/ChannelParams.h"

#include <juce_core/juce_core.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class Context;

// Renders single hits of a channel offline, in an engine of its own on a low-priority
// thread, and reduces them to tone and noise level curves over 400 logarithmic time bins
// from 1 ms to 20 s. Views ask on every refresh; a render happens only when the analysed
// values changed, and results are immutable records shared by pointer.
class HitAnalyser : public juce::Thread {
public:
    static constexpr int numBins = 400;
    static constexpr int softVelocity = 40;
    static constexpr int hardVelocity = 127;
    // Ticks between two abort tests of a render.
    static constexpr int64_t abortInterval = 4096;

    // Level values in dB: finite (0 at the reference), minus infinity (silent or ended),
    // NaN (no measurement fell into the bin).
    struct Result {
        zarvo::ChannelParams params;
        std::vector<float> tone;      // hard hit, relative to its own maximum
        std::vector<float> noise;     // hard hit, relative to its own maximum
        std::vector<float> toneSoft;  // soft hit, relative to the hard tone maximum; empty unless tone_dec_lo > 0
        std::vector<float> noiseSoft; // soft hit, relative to the hard noise maximum; empty unless noise_dec_lo > 0
    };
    using ResultPtr = std::shared_ptr<const Result>;

    using Bins = std::bitset<numBins>;

    // Scratch record of one render.
    struct RenderData {
        std::vector<double> tonePeaks = std::vector<double>(numBins, 0.0);
        std::vector<double> noisePeaks = std::vector<double>(numBins, 0.0);
        Bins toneBins;        // the bin received a tone cycle peak
        Bins noiseBins;       // the bin received a noise level
        double toneEnd = 0.0; // seconds: end of the last tick with a non-zero tone value
        double noiseEnd = 0.0;
    };

    // Returns true when the render should stop.
    using AbortTest = std::function<bool()>;

    HitAnalyser();
    ~HitAnalyser() override;

    // Records the values wanted for a channel and returns its latest result (empty before
    // the first one, and for a channel outside 0..5). Message thread.
    ResultPtr request(int channel, const zarvo::ChannelParams& values);

    // The values to analyse for a channel: its tone parameters, its noise envelope and
    // echo_bpm; everything that does not shape the two levels stays at its default, so
    // changing it never starts a render.
    static zarvo::ChannelParams analysisParams(Context& context, int channel);
    static zarvo::ChannelParams analysisValues(const zarvo::ChannelParams& channelValues);

    // Time bins: bin b's nominal time (1 ms for b = 0, 20 s for b = 400) and the engine
    // tick at which bin k (0..399) ends.
    static double binTime(int b);
    static int64_t binEnd(int k);

    static ResultPtr analyse(const zarvo::ChannelParams& values, const AbortTest& abort);
    static bool renderHit(const zarvo::ChannelParams& values, int velocity, RenderData& data,
                          const AbortTest& abort);
    static std::vector<double> envelope(const RenderData& data);
    static std::vector<float> toDecibels(const std::vector<double>& values, const Bins& bins, double endTime,
                                         double reference);

    void run() override;

    // For tests of the request protocol: renders finished since construction, and whether
    // a render runs or waits.
    int renderCount() const;
    bool isBusy() const;

private:
    bool takeWork(int& channel, zarvo::ChannelParams& values);
    bool superseded(int channel, const zarvo::ChannelParams& values) const;
    void store(int channel, ResultPtr result);
    bool isStale(int channel) const;

    juce::CriticalSection lock;
    std::array<ResultPtr, 6> results;
    std::array<zarvo::ChannelParams, 6> requested;
    std::array<bool, 6> requestedValid{};
    int pendingChannel = -1;
    zarvo::ChannelParams pending;
    int renders = 0;
    bool rendering = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HitAnalyser)
};

} // namespace ui
