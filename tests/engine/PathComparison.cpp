/*
 * Drives both engines from one action list, with the host blocks deciding how far they render.
 * Each engine frame of the fast side goes straight into its resampler, while the reference frames
 * wait in a queue until the reference resampler asks for them. Blocks then pull frames from both
 * resamplers and compare them. The first mismatch stores its text and returns false, and every
 * caller passes that false up, so the run stops there with its counters filled in.
 */
#include "PathComparison.h"

#include "engine/OutputResampler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <sstream>

namespace zarvo::test {

namespace {

using Kind = EngineAction::Kind;
using Frame = std::array<int32_t, numOutputs>;
using HostFrame = std::array<float, numOutputs>;

// Scales by 2^-31, so 0x40000000 becomes 0.5 and the most negative value -1. Floats keep only 24
// significant bits, which is why the engine frames are compared as integers before they come here.
HostFrame scaled(const Frame& out)
{
    HostFrame frame{};
    for (size_t k = 0; k < out.size(); ++k)
        frame[k] = static_cast<float>(out[k]) * 0x1p-31f;
    return frame;
}

// Stricter than == for floats: 0.0 and -0.0 differ, and a NaN equals another with the same bits.
template <class T>
bool sameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class Runner {
public:
    explicit Runner(const EngineInput& input) : input(input)
    {
        fast->useReferencePath(false);
        reference->useReferencePath(true);
        for (auto [resampler, onReference] : {std::pair{&fastResampler, false}, std::pair{&referenceResampler, true}}) {
            resampler->useReferencePath(onReference);
            resampler->prepare(input.hostRate, input.resampledChannels);
        }
        // Batches are interleaved: frame f of a batch starts at f * width, so the buffer needs
        // room for the longest batch times the width.
        const auto width = static_cast<size_t>(input.resampledChannels);
        fastBatch.resize(static_cast<size_t>(OutputResampler::maxBatch) * width);
        referenceFrame.resize(width);
    }

    PathComparison run()
    {
        // Host frames finished before the current block. The engines first reach the input
        // position of that frame, then the block renders whatever more it needs. Actions later
        // than the last tick rendered are never played.
        int64_t hostSamples = 0;
        for (const HostBlock& block : input.blocks) {
            if (!renderUntil(fastResampler.inputPosition(hostSamples)) || !pullBlock(block))
                break;
            hostSamples += block.frames;
        }
        result.ticks = tick;
        result.actions = static_cast<int64_t>(next);
        return result;
    }

private:
    // Returns false in every case, so a check can end with "return fail(...)". Up to twelve
    // actions are listed: with next at 20 these are 8 to 19. A peek that fails is not among them,
    // since next has not yet moved past it.
    bool fail(const std::string& what)
    {
        std::ostringstream text;
        text << what << "\nactions up to tick " << tick << " (last ones):";
        for (size_t i = next > 12 ? next - 12 : 0; i < next; ++i)
            text << "\n  tick " << input.actions[i].tick << ": " << describe(input.actions[i].action);
        result.difference = text.str();
        return false;
    }

    // Engine frames up to `end`, as the processor renders them before and within a block.
    bool renderUntil(int64_t end)
    {
        // Once the fast engine declines to rest, it is ticked singly for the remainder of this
        // call. The next call asks it again.
        bool mayRest = true;
        while (tick < end) {
            if (!applyDue())
                return false;
            // A rest must not jump over an action. At tick 100 with the end at 400 and an action
            // due at 250, the request is 150, or 64 if restLimit is 64. A restLimit of 0 sets no
            // bound. Due actions have been applied above, so the next one lies ahead and the
            // request is at least 1.
            const int64_t until = std::min(end, next < input.actions.size() ? input.actions[next].tick : end);
            int64_t request = until - tick;
            if (input.restLimit > 0)
                request = std::min<int64_t>(request, input.restLimit);
            const int32_t rested =
                mayRest && request > 0
                    ? fast->restTicks(static_cast<int32_t>(std::min<int64_t>(request, std::numeric_limits<int32_t>::max())))
                    : 0;
            if (rested == 0) {
                mayRest = false;
                if (!tickBoth())
                    return false;
            } else if (!restFor(rested)) {
                return false;
            }
        }
        return true;
    }

    // Stops at the first action in the future, so the list must be in tick order. Actions sharing
    // a tick are applied in list order, before that tick is rendered. An action due exactly at the
    // end of a render waits for the next one.
    bool applyDue()
    {
        for (; next < input.actions.size() && input.actions[next].tick <= tick; ++next) {
            const EngineAction& action = input.actions[next].action;
            // Only the fast engine changes path. The reference engine stays on the reference path
            // for the whole run, so there is something fixed to compare with.
            if (action.kind == Kind::switchPath) {
                fast->useReferencePath(action.a != 0);
            } else if (action.kind == Kind::peek) {
                if (!peek(action.a))
                    return false;
            } else {
                apply(*fast, action);
                apply(*reference, action);
            }
        }
        return true;
    }

    // What the processor, the previews and the hit analyser read of a running engine.
    bool peek(int32_t c)
    {
        const NoiseChannel& a = fast->noiseChannel(c);
        const NoiseChannel& b = reference->noiseChannel(c);
        if (a.level != b.level || a.rangeShift != b.rangeShift || a.output != b.output)
            return fail("noise channel view of channel " + std::to_string(c));
        if (fast->toneVoice(c).lastOutput != reference->toneVoice(c).lastOutput)
            return fail("tone value of channel " + std::to_string(c));
        for (int32_t k = 0; k < numChannels; ++k)
            if (fast->hitCounts[static_cast<size_t>(k)] != reference->hitCounts[static_cast<size_t>(k)])
                return fail("hit count of channel " + std::to_string(k));
        const auto& echoesA = fast->echoQueue().queued();
        const auto& echoesB = reference->echoQueue().queued();
        // The sizes must be compared first, because std::equal reads as many entries from the
        // second queue as the first one holds.
        const bool sameEchoes = echoesA.size() == echoesB.size() &&
                                std::equal(echoesA.begin(), echoesA.end(), echoesB.begin(), sameBits<EchoEntry>);
        if (!sameEchoes || fast->echoesPending() != reference->echoesPending())
            return fail("echo queue");
        const Mixer& mixA = fast->mixer();
        const Mixer& mixB = reference->mixer();
        if (mixA.gainLeft != mixB.gainLeft || mixA.gainRight != mixB.gainRight || mixA.targetLeft != mixB.targetLeft ||
            mixA.targetRight != mixB.targetRight)
            return fail("mixer gains");
        return true;
    }

    // Compares before counting the tick, so a failure names the tick that differed. When taps are
    // not asked for, both tap sets stay zero and compare equal.
    bool tickBoth()
    {
        Frame a{}, b{};
        ChannelTaps tapsA{}, tapsB{};
        fast->tick(a, nullptr, input.taps ? &tapsA : nullptr);
        reference->tick(b, nullptr, input.taps ? &tapsB : nullptr);
        for (size_t k = 0; k < a.size(); ++k)
            if (a[k] != b[k])
                return fail(frameDifference("output", k, a[k], b[k]));
        for (size_t k = 0; k < tapsA.size(); ++k)
            if (tapsA[k] != tapsB[k])
                return fail(frameDifference("tap", k, tapsA[k], tapsB[k]));
        fastResampler.pushFrame(scaled(a).data());
        waiting.push_back(scaled(b));
        sounded = sounded || a != Frame{};
        ++tick;
        return true;
    }

    // The fast engine skipped `ticks` ticks as silence: the reference must give silence.
    bool restFor(int32_t ticks)
    {
        // The fast engine has already advanced by all these ticks in restTicks, so only the
        // reference is ticked here. A silent frame still goes to each side for every tick, which
        // keeps the resamplers' input count in step with the engine ticks.
        static constexpr HostFrame silence{};
        for (int32_t k = 0; k < ticks; ++k) {
            Frame b{};
            ChannelTaps taps{};
            reference->tick(b, nullptr, input.taps ? &taps : nullptr);
            if (b != Frame{} || taps != ChannelTaps{})
                return fail("engine tick " + std::to_string(tick) + ": the fast engine rested, the reference sounds");
            fastResampler.pushFrame(silence.data());
            waiting.push_back(silence);
            ++tick;
            ++result.rested;
            result.restedAfterSound += sounded ? 1 : 0;
        }
        return true;
    }

    std::string frameDifference(const char* what, size_t index, int64_t a, int64_t b) const
    {
        std::ostringstream text;
        text << "engine tick " << tick << ' ' << what << ' ' << index << ": fast " << a << ", reference " << b
             << (fast->onReferencePath() ? " (the fast engine on the reference path)" : "");
        return text.str();
    }

    // One host block in the processor's batches; the reference resampler computes the
    // same frames one at a time, from the same engine frames.
    bool pullBlock(const HostBlock& block)
    {
        const auto width = static_cast<size_t>(input.resampledChannels);
        for (int32_t s = 0; s < block.frames;) {
            // Never more than the rest of the block. The engines then render just enough for the
            // last frame of the batch: with 480 frames produced and a count of 16, that is frame
            // 495.
            const int32_t count = std::min(block.frames - s, fastResampler.batchLimit(block.mask));
            if (!renderUntil(fastResampler.inputNeeded(fastResampler.produced() + count - 1)))
                return false;
            fastResampler.nextFrames(fastBatch.data(), count, block.mask);
            for (int32_t f = 0; f < count; ++f, ++s) {
                // The queue cannot run dry here, provided both resamplers need the same input,
                // since the engines have already rendered what the last frame of the batch needs.
                while (referenceResampler.pushed() < referenceResampler.inputNeeded(referenceResampler.produced())) {
                    referenceResampler.pushFrame(waiting.front().data());
                    waiting.pop_front();
                }
                referenceResampler.nextFrame(referenceFrame.data(), block.mask);
                const float* fastFrame = fastBatch.data() + static_cast<size_t>(f) * width;
                // The full width is compared, whatever the mask.
                for (size_t k = 0; k < width; ++k)
                    if (!sameBits(fastFrame[k], referenceFrame[k])) {
                        std::ostringstream text;
                        text << "host frame " << result.hostFrames << " channel " << k << " (mask " << block.mask
                             << ", rate " << input.hostRate << "): fast " << fastFrame[k] << ", reference "
                             << referenceFrame[k];
                        return fail(text.str());
                    }
                ++result.hostFrames;
            }
        }
        return true;
    }

    // Held by reference, so the input must outlive the runner.
    const EngineInput& input;
    std::unique_ptr<DrumEngine> fast = std::make_unique<DrumEngine>(false);
    std::unique_ptr<DrumEngine> reference = std::make_unique<DrumEngine>(false);
    OutputResampler fastResampler;
    OutputResampler referenceResampler;
    std::deque<HostFrame> waiting; // engine frames the reference resampler has yet to take
    std::vector<float> fastBatch;
    std::vector<float> referenceFrame;
    bool sounded = false; // some engine frame so far was not silent
    size_t next = 0;  // the next action
    int64_t tick = 0; // engine ticks rendered
    PathComparison result;
};

} // namespace

// The meaning of a, b and c depends on the kind, and flags count as set when nonzero. A peek does
// nothing here because it needs two engines to compare. A path switch acts on whichever engine is
// passed, so the runner handles that kind itself and never sends it here.
void apply(DrumEngine& engine, const EngineAction& action)
{
    const int32_t a = action.a, b = action.b;
    switch (action.kind) {
    case Kind::trigger: engine.trigger(a, b); break;
    case Kind::noteOn: engine.noteOn(a, b, action.c); break;
    case Kind::param: engine.setParam(a, b, action.c); break;
    case Kind::masterLevel: engine.setMasterLevel(a); break;
    case Kind::mute: engine.setMute(a, b != 0); break;
    case Kind::solo: engine.setSolo(a, b != 0); break;
    case Kind::output: engine.setOutput(a, b); break;
    case Kind::busEnabled: engine.setBusEnabled(a, b != 0); break;
    case Kind::echoTempo: engine.setEchoTempo(a); break;
    case Kind::echoDivision: engine.setEchoDivision(a); break;
    case Kind::echoSync: engine.echoSync = a != 0; break;
    case Kind::hostTempo: engine.setHostTempo(action.tempo, a != 0); break;
    case Kind::noiseIndependent: engine.noiseIndependent = a != 0; break;
    case Kind::midiNote: engine.setMidiNote(a, b); break;
    case Kind::velocityCurve: engine.setVelocityCurve(a, b); break;
    case Kind::chromatic: engine.setChromatic(a, b != 0); break;
    case Kind::chromaticChannel: engine.setChromaticChannel(a, b); break;
    case Kind::midiChannel: engine.setMidiChannel(a); break;
    case Kind::flushWaves: engine.flushPendingWaves(); break;
    case Kind::switchPath: engine.useReferencePath(a != 0); break;
    case Kind::peek: break;
    }
}

PathComparison comparePaths(const EngineInput& input, InstructionSet set)
{
    // Set before the runner builds its engines and resamplers, and lifted only after the result
    // has been computed.
    const InstructionSetLimit limit(set);
    return Runner(input).run();
}

std::vector<InstructionSet> availableInstructionSets()
{
    std::vector<InstructionSet> sets;
    // The comparison relies on the enumerators being ordered from narrow to wide: if avx2 is the
    // widest, the list is scalar, avx, avx2.
    for (const InstructionSet set : {InstructionSet::scalar, InstructionSet::avx, InstructionSet::avx2,
                                     InstructionSet::avx512})
        if (set <= widestInstructionSet())
            sets.push_back(set);
    return sets;
}

const char* nameOf(InstructionSet set)
{
    switch (set) {
    case InstructionSet::scalar: return "scalar";
    case InstructionSet::avx: return "avx";
    case InstructionSet::avx2: return "avx2";
    case InstructionSet::avx512: return "avx512";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

} // namespace zarvo::test
