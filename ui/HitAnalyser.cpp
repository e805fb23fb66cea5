/*
 * Measures how loud the tone and the noise of a drum hit are over time by playing the hit through
 * a private engine on a background thread. request() records the wanted values and fills a queue
 * with one place; run() takes the work, analyse() renders the hits and store() publishes the
 * curves. During a render HitMeter turns engine ticks into peaks per time bin, which envelope()
 * smooths for the tone and toDecibels() scales against the hard hit. Requests, results and queue
 * are shared between threads and guarded by lock.
 */
#include "ui/HitAnalyser.h"

#include "engine/DrumEngine.h"
#include "engine/EngineLayout.h"
#include "engine/ParamInfo.h"
#include "processor/PhysicalValues.h"
#include "ui/Context.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {
namespace {

using zarvo::ChannelParams;
namespace param = zarvo::param;

constexpr int numChannels = 6;
constexpr int lastBin = HitAnalyser::numBins - 1;
// A tone cycle ends at an upward zero crossing or after this many ticks (about 30 ms).
constexpr int64_t longestCycle = 1142;
// The render stops once both levels stayed 70 dB below their maxima this long (0.15 s).
constexpr double quietFactor = 0.00031623;
constexpr int64_t quietTicks = 5712;

// Built once, on first use. Entry k is the first tick that no longer belongs to bin k: the nominal
// time of bin k + 1, rounded up to a whole tick. Neighbouring bin times differ by about 2.5 %.
const std::array<int64_t, HitAnalyser::numBins>& binEnds()
{
    static const auto ends = [] {
        std::array<int64_t, HitAnalyser::numBins> e{};
        for (int k = 0; k < HitAnalyser::numBins; ++k)
            e[static_cast<size_t>(k)] = static_cast<int64_t>(
                std::ceil(0.001 * std::pow(20000.0, (k + 1) / 400.0) * zarvo::engineRate));
        return e;
    }();
    return ends;
}

// The engine ticks before which the render never stops: the noise attack plus 50 ms.
int64_t minimumTicks(const ChannelParams& values)
{
    const double attack = values[param::noise_atk_mode] != 0
                              ? 0.0
                              : zarvo::host::attackTimeSeconds(values[param::noise_attack]);
    return static_cast<int64_t>(std::max(attack + 0.05, 0.05) * zarvo::engineRate);
}

// Takes the part of the level above bit 15 and divides it by 2 to the power rangeShift: a high
// part of 64 with a shift of 3 reads as 8.
double noiseLevel(const zarvo::NoiseChannel& noise)
{
    const int32_t high = noise.level >> 16;
    return std::abs(std::ldexp(static_cast<double>(high), -noise.rangeShift));
}

// Walks the per-tick readings of one render and collects the per-bin peaks.
class HitMeter {
public:
    explicit HitMeter(HitAnalyser::RenderData& d) : data(d) {}

    // Returns true when both levels have been quiet long enough to stop.
    bool add(int64_t k, double tone, double noiseAbs, int64_t minTicks)
    {
        const auto& ends = binEnds();
        while (bin < lastBin && k >= ends[static_cast<size_t>(bin)])
            ++bin;
        const double toneAbs = std::abs(tone);
        // The finished cycle is committed before this reading is looked at, so the reading at the
        // crossing counts for the new cycle. The length limit still yields peaks for a tone that
        // does not cross zero.
        if ((previous < 0.0 && tone >= 0.0) || k - cycleStart >= longestCycle) {
            cycleStart = k;
            commitCycle();
        }
        if (toneAbs > cyclePeak) {
            cyclePeak = toneAbs;
            cyclePeakTick = k;
        }
        const double tickEnd = static_cast<double>(k + 1) / zarvo::engineRate;
        // The test is for exact zero, not the quiet threshold: toDecibels() uses these times to
        // tell an ended level from a bin without a reading.
        if (toneAbs > 0.0)
            data.toneEnd = tickEnd;
        if (noiseAbs > 0.0)
            data.noiseEnd = tickEnd;
        auto& noisePeak = data.noisePeaks[static_cast<size_t>(bin)];
        noisePeak = std::max(noisePeak, noiseAbs);
        data.noiseBins.set(static_cast<size_t>(bin));
        toneMax = std::max(toneMax, toneAbs);
        noiseMax = std::max(noiseMax, noiseAbs);
        previous = tone;
        // Either level can keep the render going on its own. While both maxima are 0 the strict
        // comparison fails, so a hit without sound counts as quiet from the start.
        if (toneAbs > toneMax * quietFactor || noiseAbs > noiseMax * quietFactor) {
            lastLoud = k + 1;
            return false;
        }
        return k >= minTicks && k - lastLoud >= quietTicks;
    }

    // Places the pending cycle peak in the bin of the tick where it occurred.
    void commitCycle()
    {
        if (cyclePeak > 0.0) {
            const auto& ends = binEnds();
            int i = bin;
            // A cycle can span many short bins, so the peak may lie well before the current one.
            // Bin i holds the ticks from ends[i - 1] up to, but not including, ends[i].
            while (i > 0 && cyclePeakTick < ends[static_cast<size_t>(i - 1)])
                --i;
            auto& peak = data.tonePeaks[static_cast<size_t>(i)];
            peak = std::max(peak, cyclePeak);
            data.toneBins.set(static_cast<size_t>(i));
        }
        cyclePeak = 0.0;
    }

private:
    HitAnalyser::RenderData& data;
    int bin = 0;
    int64_t cycleStart = 0;
    double cyclePeak = 0.0;
    int64_t cyclePeakTick = 0;
    double previous = 0.0;
    double toneMax = 0.0;
    double noiseMax = 0.0;
    int64_t lastLoud = 0;
};

// Plays the hit on channel 0. The wave is set and flushed before the other parameters, and the
// trigger comes last so that the hit starts with the full set in place. A velocity of 0 plays as
// 1.
void setUp(zarvo::DrumEngine& engine, const ChannelParams& values, int velocity)
{
    engine.setParam(0, param::tone_wave, values[param::tone_wave]);
    engine.flushPendingWaves();
    for (int32_t id = 0; id < zarvo::numParams; ++id)
        engine.setParam(0, id, values[id]);
    engine.setVelocityCurve(0, 0);
    engine.trigger(0, std::clamp(velocity, 1, 127));
}

double maximum(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : std::max(0.0, *std::max_element(values.begin(), values.end()));
}

} // namespace

HitAnalyser::HitAnalyser() : juce::Thread("Zarvo Drums levels")
{
    startThread(juce::Thread::Priority::low);
}

// The thread must end before the members it uses are destroyed. The exit flag is set before the
// wake-up so that a sleeping run() sees it; a running render sees it at its next abort test.
HitAnalyser::~HitAnalyser()
{
    signalThreadShouldExit();
    notify();
    stopThread(4000);
}

// Does not wait for a render, so the result may belong to earlier values; its params tell which.
HitAnalyser::ResultPtr HitAnalyser::request(int channel, const ChannelParams& values)
{
    if (channel < 0 || channel >= numChannels)
        return {};
    const auto c = static_cast<size_t>(channel);
    const juce::ScopedLock sl(lock);
    if (!requestedValid[c] || requested[c] != values) {
        requested[c] = values;
        requestedValid[c] = true;
        // This replaces whatever waited in the queue, even for another channel. That request is
        // not lost: its channel stays stale and takeWork() finds it later.
        if (results[c] == nullptr || results[c]->params != values) {
            pendingChannel = channel;
            pending = values;
            notify();
        } else if (pendingChannel == channel) {
            pendingChannel = -1; // the stored result answers this request already
        }
    }
    return results[c];
}

ChannelParams HitAnalyser::analysisParams(Context& context, int channel)
{
    ChannelParams values;
    for (int32_t id = 0; id < zarvo::numParams; ++id)
        if (context.findParam(channel, id) != nullptr)
            values[id] = context.paramValue(channel, id);
    return analysisValues(values);
}

// Requests and results are compared on these reduced values, so request() must be given them and
// not the raw channel values, or moving the pan would count as a change.
ChannelParams HitAnalyser::analysisValues(const ChannelParams& channelValues)
{
    // What does not shape the tone or the noise envelope: mix, filter, click, distortion,
    // EQ, echo, level, pan and mute group.
    static constexpr std::array<int32_t, 16> ignored{
        param::mix,           param::noise_filter_type, param::noise_filter_freq, param::noise_filter_res,
        param::noise_filter_env, param::click_level,    param::click_type,        param::dist_amount,
        param::dist_type,     param::eq_freq,           param::eq_gain,           param::echo_feedback,
        param::echo_amount,   param::level,             param::pan,               param::mute_group,
    };
    const ChannelParams defaults;
    ChannelParams values = channelValues;
    for (const int32_t id : ignored)
        values[id] = defaults[id];
    values[param::mix] = 20;
    values[param::echo_feedback] = 0;
    values[param::echo_amount] = 0;
    return values;
}

double HitAnalyser::binTime(int b) { return 0.001 * std::pow(20000.0, b / 400.0); }

int64_t HitAnalyser::binEnd(int k) { return binEnds()[static_cast<size_t>(std::clamp(k, 0, lastBin))]; }

HitAnalyser::ResultPtr HitAnalyser::analyse(const ChannelParams& values, const AbortTest& abort)
{
    RenderData hard;
    if (!renderHit(values, hardVelocity, hard, abort))
        return {};
    const bool toneSoft = values[param::tone_dec_lo] > 0;
    const bool noiseSoft = values[param::noise_dec_lo] > 0;
    RenderData soft;
    if ((toneSoft || noiseSoft) && !renderHit(values, softVelocity, soft, abort))
        return {};

    const std::vector<double> toneHard = envelope(hard);
    // Both references come from the hard hit, so a soft curve shows its distance from it. The tone
    // reference is taken after smoothing, which puts 0 dB at the top of the finished curve.
    const double toneRef = maximum(toneHard);
    const double noiseRef = maximum(hard.noisePeaks);
    auto result = std::make_shared<Result>();
    result->params = values;
    result->tone = toDecibels(toneHard, hard.toneBins, hard.toneEnd, toneRef);
    result->noise = toDecibels(hard.noisePeaks, hard.noiseBins, hard.noiseEnd, noiseRef);
    if (toneSoft)
        result->toneSoft = toDecibels(envelope(soft), soft.toneBins, soft.toneEnd, toneRef);
    if (noiseSoft)
        result->noiseSoft = toDecibels(soft.noisePeaks, soft.noiseBins, soft.noiseEnd, noiseRef);
    return result;
}

bool HitAnalyser::renderHit(const ChannelParams& values, int velocity, RenderData& data, const AbortTest& abort)
{
    data = RenderData{};
    auto engine = std::make_unique<zarvo::DrumEngine>(false);
    setUp(*engine, values, velocity);

    const int64_t total = binEnd(lastBin);
    const int64_t minTicks = minimumTicks(values);
    const zarvo::ToneVoice& tone = engine->toneVoice(0);
    const zarvo::NoiseChannel& noise = engine->noiseChannel(0);
    std::array<int32_t, zarvo::numOutputs> out{};
    HitMeter meter(data);
    for (int64_t k = 0; k < total; ++k) {
        // An empty function means no abort. After a return of false, data holds an unfinished
        // measurement that the caller must discard.
        if (k % abortInterval == 0 && abort && abort())
            return false;
        engine->tick(out);
        if (meter.add(k, static_cast<double>(tone.lastOutput), noiseLevel(noise), minTicks))
            break;
    }
    // The last cycle has no closing crossing, so its peak would be lost without this call.
    meter.commitCycle();
    return true;
}

std::vector<double> HitAnalyser::envelope(const RenderData& data)
{
    const auto& peaks = data.tonePeaks;
    const auto& set = data.toneBins;
    const auto t = [](int b) { return binTime(b); };
    // Around 2 ms the window runs from 1 to 3 ms; around 100 ms it runs from about 92.6 to 108 ms.
    const auto lowEdge = [&](int i) { return std::min(t(i) - 0.001, t(i) / 1.08); };
    const auto highEdge = [&](int i) { return std::max(t(i) + 0.001, t(i) * 1.08); };

    // Neighbourhood maximum: 1 ms or 8 % of the bin's time on each side, whichever is wider,
    // so low tones with fewer cycles than bins still give a continuous curve.
    std::vector<double> m(numBins, 0.0);
    for (int i = 0; i < numBins; ++i) {
        if (!set[static_cast<size_t>(i)])
            continue;
        double best = peaks[static_cast<size_t>(i)];
        for (int b = i - 1; b >= 0 && t(b) >= lowEdge(i); --b)
            if (set[static_cast<size_t>(b)])
                best = std::max(best, peaks[static_cast<size_t>(b)]);
        for (int b = i + 1; b < numBins && t(b) <= highEdge(i); ++b)
            if (set[static_cast<size_t>(b)])
                best = std::max(best, peaks[static_cast<size_t>(b)]);
        m[static_cast<size_t>(i)] = best;
    }

    // Weighted geometric mean of the neighbourhood maxima, weights falling to 0 at its edges.
    std::vector<double> out(numBins, 0.0);
    for (int i = 0; i < numBins; ++i) {
        const double mi = m[static_cast<size_t>(i)];
        if (!set[static_cast<size_t>(i)] || mi <= 0.0)
            continue;
        const double lo = lowEdge(i);
        const double hi = highEdge(i);
        // The bin itself has weight 1. With a maximum of 1 here and one neighbour of 0.25 halfway
        // to the edge, the result is 0.25 to the power 0.5 / 1.5, about 0.63. Zero maxima are left
        // out, having no logarithm.
        double sum = std::log(mi);
        double weight = 1.0;
        const auto add = [&](int b, double w) {
            const double mb = m[static_cast<size_t>(b)];
            if (set[static_cast<size_t>(b)] && mb > 0.0) {
                sum += w * std::log(mb);
                weight += w;
            }
        };
        for (int b = i - 1; b >= 0 && t(b) >= lo; --b)
            add(b, 1.0 - std::abs((t(i) - t(b)) / (t(i) - lo)));
        for (int b = i + 1; b < numBins && t(b) <= hi; ++b)
            add(b, 1.0 - std::abs((t(b) - t(i)) / (hi - t(i))));
        out[static_cast<size_t>(i)] = std::exp(sum / weight);
    }
    return out;
}

std::vector<float> HitAnalyser::toDecibels(const std::vector<double>& values, const Bins& bins, double endTime,
                                           double reference)
{
    std::vector<float> db(numBins, std::numeric_limits<float>::quiet_NaN());
    constexpr float silent = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < numBins; ++i) {
        const auto b = static_cast<size_t>(i);
        // The end is tested before the mark, so a bin past the end is silent even without a
        // reading, while an unmarked bin before it stays NaN. Half the reference gives about -6
        // dB.
        if (endTime < binTime(i) || reference <= 0.0)
            db[b] = silent;
        else if (bins[b])
            db[b] = values[b] > 0.0 ? static_cast<float>(20.0 * std::log10(values[b] / reference)) : silent;
    }
    return db;
}

void HitAnalyser::run()
{
    while (!threadShouldExit()) {
        int channel = -1;
        ChannelParams values;
        if (!takeWork(channel, values)) {
            // A notify() sent between the failed takeWork() and this wait is remembered by the
            // thread's event, so that request still wakes it.
            wait(-1);
            continue;
        }
        const AbortTest abort = [this, channel, &values] {
            return threadShouldExit() || superseded(channel, values);
        };
        auto result = analyse(values, abort);
        // Called for an aborted render too, because store() also clears the rendering flag.
        store(channel, std::move(result));
    }
}

// The pending request, else a channel whose result does not answer its latest request
// (its request was replaced in the slot, or came while an older render ran).
bool HitAnalyser::takeWork(int& channel, ChannelParams& values)
{
    const juce::ScopedLock sl(lock);
    if (pendingChannel < 0)
        for (int c = 0; c < numChannels && pendingChannel < 0; ++c)
            if (isStale(c)) {
                pendingChannel = c;
                pending = requested[static_cast<size_t>(c)];
            }
    if (pendingChannel < 0)
        return false;
    channel = pendingChannel;
    values = pending;
    pendingChannel = -1;
    // Set under the same lock that empties the queue, so isBusy() can't see a gap between waiting
    // and running.
    rendering = true;
    return true;
}

// Callers must hold lock. A channel without a request is not stale.
bool HitAnalyser::isStale(int channel) const
{
    const auto c = static_cast<size_t>(channel);
    return requestedValid[c] && (results[c] == nullptr || results[c]->params != requested[c]);
}

// A render is wasted once its channel's stored result already answers the latest request.
bool HitAnalyser::superseded(int channel, const ChannelParams& values) const
{
    const auto c = static_cast<size_t>(channel);
    const juce::ScopedLock sl(lock);
    // If the request has moved on to values that are not stored yet, the older render goes on, so
    // intermediate curves still appear while a value keeps changing.
    return requested[c] != values && !isStale(channel);
}

// An aborted render (empty result) leaves the channel's previous result in place.
void HitAnalyser::store(int channel, ResultPtr result)
{
    const auto c = static_cast<size_t>(channel);
    const juce::ScopedLock sl(lock);
    rendering = false;
    if (result == nullptr)
        return;
    ++renders;
    // A stored result that answers the latest request beats a newer one that does not.
    if (!isStale(channel) && result->params != requested[c])
        return;
    results[c] = std::move(result);
}

int HitAnalyser::renderCount() const
{
    const juce::ScopedLock sl(lock);
    return renders;
}

bool HitAnalyser::isBusy() const
{
    const juce::ScopedLock sl(lock);
    if (rendering || pendingChannel >= 0)
        return true;
    // A request pushed out of the queue by another channel shows up here, as a stale channel.
    for (int c = 0; c < numChannels; ++c)
        if (isStale(c))
            return true;
    return false;
}

} // namespace ui
