/*
 * Turns each host block into engine frames and resamples them back to the host's rate. A block
 * first renders up to its own start, then takes over parameters, tempo, previews, trigger requests
 * and MIDI, and at last renders and resamples in batches. Hits wait in eventRing, stamped with
 * engine positions, until renderFrame reaches them. Requests, settings and meter values cross
 * between threads in atomics, while shadow copies hold what the engine was last told, so that only
 * changes are sent. Peaks collect in plain members and are published once at the end of the block.
 */
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int64_t clipThreshold = 2145336164; // 0.999 of full scale
// The reciprocal of 2^31: an engine value of 1073741824 becomes 0.5.
constexpr float fullScale = 1.0f / 2147483648.0f;
constexpr int triggerVelocity = 80;

size_t at(int index) { return static_cast<size_t>(index); }

// Raises the peak but never lowers it. A failed exchange reloads current, so when a reader resets
// the peak to 0 in between, the comparison runs again and the new value is not lost.
void raisePeak(std::atomic<float>& peak, float value)
{
    float current = peak.load(std::memory_order_relaxed);
    while (value > current && !peak.compare_exchange_weak(current, value, std::memory_order_relaxed)) {
    }
}

} // namespace

void PluginProcessor::prepareToPlay(double sampleRate, int)
{
    resampler.prepare(sampleRate, zarvo::edition::resampledChannels);
    roundedRate = resampler.hostRate();
    // The host is told only about a real change of latency.
    if (resampler.latency() != getLatencySamples())
        setLatencySamples(resampler.latency());

    holder.recreateEngine();
    // The host position restarts at 0, so events stamped with earlier positions must go as well.
    hostSamples = 0;
    eventRing.clear();
    flushPending = true;
    busHold.fill(0);
    deleteActivePreviews();

    if constexpr (zarvo::edition::single) {
        for (auto& flag : auxBusFlags)
            flag.store(false);
    } else {
        processorLayoutsChanged();
    }
}

void PluginProcessor::useReferencePath(bool reference)
{
    holder.useReferencePath(reference);
    resampler.useReferencePath(reference);
}

void PluginProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    buffer.clear();

    // The frames before this block are rendered first, so they still sound with the settings they
    // belong to.
    const int64_t blockStart = resampler.inputPosition(hostSamples);
    renderUntil(blockStart);

    syncParameters();
    if (flushPending) {
        holder.flushPendingWaves();
        // An odd sequence number means a multi-value edit is under way; the flush is then repeated
        // in the next block.
        flushPending = (editSequence.load() & 1) != 0;
    }

    const auto [tempo, tempoValid] = readHostTempo();
    holder.setHostTempo(tempo, tempoValid);

    updatePreviews(blockStart, tempo, tempoValid);
    pushTriggerRequests(blockStart);
    handleMidi(midi, n);

    std::array<float*, 14> targets {};
    const uint32_t mask = mapOutputs(buffer, n, targets);
    // In batches: first every engine frame a batch needs (events fall due at their
    // engine frames just as frame by frame), then the batch's host frames at once,
    // which lets the resampler overlap their sums.
    const int channels = resampler.channels();
    // The loop has no step of its own: s advances in the copy below, so batchLimit has to return
    // at least 1.
    for (int s = 0; s < n;) {
        const int count = std::min(n - s, resampler.batchLimit(mask));
        // The last host frame of the batch needs the most input, so rendering up to its need
        // covers the frames before it too.
        renderUntil(resampler.inputNeeded(resampler.produced() + count - 1));
        resampler.nextFrames(resampledBatch.data(), count, mask);
        // The batch is interleaved. With 14 channels, output 3 of frame 2 is at 2 * 14 + 3 = 31.
        // Outputs without a target are left silent by the earlier clear.
        for (int f = 0; f < count; ++f, ++s)
            for (int k = 0; k < zarvo::edition::resampledChannels; ++k)
                if (targets[at(k)] != nullptr)
                    targets[at(k)][s] = resampledBatch[at(f * channels + k)];
    }
    // Advanced only now, because the block start and the MIDI times above count from the block's
    // first sample.
    hostSamples += n;
    publishMeters();
}

std::pair<double, bool> PluginProcessor::readHostTempo() const
{
    // No play head, no tempo, or one of 0 or less: 120 BPM, not valid. Echoes then
    // follow the kit's own echo tempo.
    if (auto* head = getPlayHead())
        if (auto position = head->getPosition())
            if (auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 0.0)
                return { *bpm, true };
    return { 120.0, false };
}

void PluginProcessor::pushTriggerRequests(int64_t blockStart)
{
    // The exchange reads and clears the counter in one step, so a request arriving meanwhile is
    // kept for the next block. Three requests since the last block still make one hit.
    for (int c = 0; c < zarvo::edition::playedChannels; ++c)
        if (triggerRequests[at(c)].exchange(0) > 0)
            pushEvent({ blockStart, c, 0, triggerVelocity, 0 });
}

void PluginProcessor::handleMidi(const juce::MidiBuffer& midi, int numSamples)
{
    for (const auto metadata : midi) {
        const auto* bytes = metadata.data;
        // A note-on with velocity 0 is a note-off in MIDI, so it is skipped with the other
        // messages.
        if (metadata.numBytes < 3 || (bytes[0] & 0xF0) != 0x90 || bytes[2] == 0)
            continue;
        // Positions outside the block are moved to its nearest sample; an empty block gives 0.
        const int offset = juce::jlimit(0, std::max(numSamples - 1, 0), metadata.samplePosition);
        const int64_t time = resampler.inputPosition(hostSamples + offset);
        const int note = bytes[1] & 0x7F;
        const int velocity = bytes[2] & 0x7F;
        const int channel = (bytes[0] & 0x0F) + 1;

        if constexpr (zarvo::edition::single) {
            // Every note plays the one channel: as a plain trigger, or at the note's
            // pitch through the chromatic mapping on the channel's own MIDI channel.
            if (channelSettings[at(int(ChannelSetting::chromatic))][0].load() == 0)
                pushEvent({ time, 0, 0, velocity, 0 });
            else
                pushEvent({ time, -1, note, velocity,
                            channelSettings[at(int(ChannelSetting::chromaticChannel))][0].load() });
            continue;
        }

        // The exchange disarms learning, so only the first note-on after arming is assigned. That
        // note is still played below.
        const int learn = learnChannel.exchange(-1);
        if (learn >= 0 && learn < numChannels) {
            const int learned = juce::jlimit(0, 127, note);
            // The note goes to three places: the shared setting, the engine before the note is
            // played, and the shadow, so that syncParameters does not send it again.
            channelSettings[at(int(ChannelSetting::midiNote))][at(learn)].store(learned);
            holder.setMidiNote(learn, learned);
            settingsShadow[at(int(ChannelSetting::midiNote))][at(learn)] = learned;
        }
        // Channel -1 makes renderFrame pass the event to noteOn with its note and MIDI channel
        // instead of triggering a fixed channel.
        pushEvent({ time, -1, note, velocity, channel });
    }
}

uint32_t PluginProcessor::mapOutputs(juce::AudioBuffer<float>& buffer, int numSamples,
                                     std::array<float*, 14>& targets)
{
    std::array<bool, 7> active {};
    active[0] = true;
    if constexpr (!zarvo::edition::single) {
        // An aux bus stays active for a while after its last channel leaves, so the sound still in
        // the resampler can run out. A latency of 32 gives 68 samples: with blocks of 64, two more
        // blocks stay active (68, then 4 left) and the third does not.
        const int hold = 2 * resampler.latency() + 4;
        for (int b = 1; b <= 6; ++b) {
            bool routed = false;
            for (int c = 0; c < numChannels; ++c)
                routed = routed || settingsShadow[at(int(ChannelSetting::output))][at(c)] == b;
            active[at(b)] = routed || busHold[at(b)] > 0;
            busHold[at(b)] = routed ? hold : std::max(busHold[at(b)] - numSamples, 0);
        }
    }

    uint32_t mask = 0;
    for (int b = 0; b < 7 && b < getBusCount(false); ++b) {
        if (!active[at(b)])
            continue;
        auto* bus = getBus(false, b);
        // A bus the host has disabled or made mono gets no target, even when channels are routed
        // to it.
        if (bus == nullptr || !bus->isEnabled() || bus->getNumberOfChannels() < 2)
            continue;
        const int first = bus->getChannelIndexInProcessBlockBuffer(0);
        if (first + 1 >= buffer.getNumChannels())
            continue;
        targets[at(2 * b)] = buffer.getWritePointer(first);
        targets[at(2 * b + 1)] = buffer.getWritePointer(first + 1);
        // Each bus owns two neighbouring bits: bus 2 sets bits 4 and 5, which is 48.
        mask |= 3u << (2 * b);
    }
    return mask;
}

// Renders engine frames up to `end`. While the engine rests and no preview plays, the
// frames up to the next due event are silence: the engine advances them at once. Once
// the engine is found sounding, the rest of the call renders frame by frame.
void PluginProcessor::renderUntil(int64_t end)
{
    static constexpr float silence[zarvo::numOutputs] {}; // as wide as any frame a resampler reads
    bool mayRest = !previewPlaying();
    while (resampler.pushed() < end) {
        const int64_t now = resampler.pushed();
        const int64_t until = eventRing.empty() ? end : std::min(end, eventRing.front().time);
        // Asks for no more frames than lie before the next event. At frame 100 with an event at
        // 130 and the end at 160 it asks for 30. If fewer are rested, the loop asks again from
        // there.
        const int rested = mayRest && until > now ? holder.restTicks(static_cast<int>(until - now)) : 0;
        if (rested == 0) {
            mayRest = mayRest && until <= now; // only an event was due: after it the engine may rest
            renderFrame();
            continue;
        }
        for (int f = 0; f < rested; ++f)
            resampler.pushFrame(silence);
    }
}

bool PluginProcessor::previewPlaying() const
{
    return std::any_of(previewSlots.active.begin(), previewSlots.active.end(),
                       [](const auto& slot) { return slot.load(std::memory_order_relaxed) != nullptr; });
}

void PluginProcessor::renderFrame()
{
    const int64_t now = resampler.pushed();
    while (!eventRing.empty() && eventRing.front().time <= now) {
        // Copied, because the entry is popped before its values are used. Popping first also
        // removes events that are then skipped.
        const auto event = eventRing.front();
        eventRing.pop();
        if (event.velocity <= 0)
            continue;
        if (event.channel < 0)
            holder.noteOn(event.note, event.velocity, event.midiChannel);
        else if (event.channel < numChannels)
            holder.trigger(event.channel, event.velocity);
    }

    // Events due now are played before the tick, so a hit already sounds in its own frame.
    holder.tick(engineOut, taps);

    float previewLeft = 0.0f, previewRight = 0.0f;
    bool previewing = false;
    for (auto& slot : previewSlots.active) {
        auto* preview = slot.load(std::memory_order_relaxed);
        if (preview == nullptr)
            continue;
        // A finished preview adds nothing, but until its slot is cleared it still keeps
        // renderUntil from resting.
        previewing = true;
        if (!preview->finished)
            preview->render(now, previewLeft, previewRight);
    }

    const int outputs = zarvo::edition::resampledChannels;
    for (int c = 0; c < zarvo::edition::playedChannels; ++c)
        channelPeakAcc[at(c)] = std::max(channelPeakAcc[at(c)], std::abs(taps[at(24 + c)]));
    // Widened before abs, since the magnitude of -2147483648 does not fit in 32 bits.
    masterPeakAcc = std::max({ masterPeakAcc, std::abs(int64_t { engineOut[0] }), std::abs(int64_t { engineOut[1] }) });

    float frame[14] {};
    for (int k = 0; k < outputs; ++k) {
        if (std::abs(int64_t { engineOut[at(k)] }) >= clipThreshold)
            clipSeen = true;
        frame[k] = static_cast<float>(engineOut[at(k)]) * fullScale;
    }
    // Previews join the first two outputs after the peak and clip checks, so they do not move the
    // meters.
    if (previewing) {
        frame[0] += previewLeft;
        frame[1] += previewRight;
    }
    resampler.pushFrame(frame);
}

void PluginProcessor::publishMeters()
{
    for (int c = 0; c < numChannels; ++c)
        hitCounters[at(c)].store(holder.hitCount(c));
    for (int c = 0; c < zarvo::edition::playedChannels; ++c) {
        // The peak is raised rather than stored, so a loud block survives until it is taken, even
        // when several blocks pass between two reads.
        raisePeak(channelPeak[at(c)], static_cast<float>(channelPeakAcc[at(c)]) * fullScale);
        channelPeakAcc[at(c)] = 0;
    }
    raisePeak(masterPeak, static_cast<float>(masterPeakAcc) * fullScale);
    masterPeakAcc = 0;
    // A block without clipping leaves the flag alone; only takeClip clears it.
    if (clipSeen)
        clipFlag.store(true);
    clipSeen = false;
}

void PluginProcessor::syncParameters()
{
    // The reader's half of the edit-sequence protocol: copy, then apply only when no
    // multi-value edit was in progress before or during the copy.
    const int sequence = editSequence.load(std::memory_order_acquire);
    if ((sequence & 1) == 0) {
        for (size_t i = 0; i < paramSlots.size(); ++i)
            currentValues[i] = juce::roundToInt(paramSlots[i].raw->load(std::memory_order_relaxed));
        SettingsTable settings {};
        for (int kind = 0; kind < numChannelSettings; ++kind)
            for (int c = 0; c < numChannels; ++c)
                settings[at(kind)][at(c)] = channelSettings[at(kind)][at(c)].load(std::memory_order_relaxed);
        const int midi = midiChannel.load(std::memory_order_relaxed);

        // If the number was 4 and is now 5 or 6, an edit began during the copy. The copy is not
        // applied, and as lastSentValues and the shadows are unchanged, the next block finds the
        // same differences again.
        if (editSequence.load(std::memory_order_acquire) == sequence) {
            sendParameterChanges();
            sendSettingChanges(settings, midi);
        }
    }
    // Each bus flag stands alone, so these are sent even while an edit is in progress.
    sendBusFlags();
}

void PluginProcessor::sendParameterChanges()
{
    using namespace zarvo::host;
    for (size_t i = 0; i < paramSlots.size(); ++i) {
        const int value = currentValues[i];
        if (value == lastSentValues[i])
            continue;
        lastSentValues[i] = value;
        const auto& slot = paramSlots[i];
        // These kinds have setters of their own; the others go through setParam with their channel
        // and kind.
        switch (slot.kind) {
            case row::mute: holder.setMute(slot.channel, value != 0); break;
            case row::solo: holder.setSolo(slot.channel, value != 0); break;
            case row::master_level: holder.setMasterLevel(value); break;
            case row::noise_independent: holder.setNoiseIndependent(value != 0); break;
            case row::echo_sync: holder.setEchoSync(value != 0); break;
            case row::echo_tempo: holder.setEchoTempo(value); break;
            case row::echo_division: holder.setEchoDivision(value); break;
            default: holder.setParam(slot.channel, slot.kind, value); break;
        }
    }
}

void PluginProcessor::sendSettingChanges(const SettingsTable& settings, int midi)
{
    for (int c = 0; c < zarvo::edition::playedChannels; ++c) {
        for (int kind = 0; kind < numChannelSettings; ++kind) {
            const auto setting = static_cast<ChannelSetting>(kind);
            const int value = settings[at(kind)][at(c)];
            // This call also records the value as sent, so it must come right before the sending.
            if (!settingChanged(setting, c, value))
                continue;
            switch (setting) {
                case ChannelSetting::midiNote: holder.setMidiNote(c, value); break;
                case ChannelSetting::velocityCurve: holder.setVelocityCurve(c, value); break;
                case ChannelSetting::chromatic: holder.setChromatic(c, value != 0); break;
                case ChannelSetting::chromaticChannel: holder.setChromaticChannel(c, value); break;
                case ChannelSetting::output:
                    // The Single edition has only the main bus.
                    if constexpr (!zarvo::edition::single)
                        holder.setOutput(c, value);
                    break;
            }
        }
    }
    // The Single edition's one channel plays every note whatever its MIDI channel.
    if (!zarvo::edition::single && midi != midiChannelShadow) {
        midiChannelShadow = midi;
        holder.setMidiChannel(midi);
    }
}

void PluginProcessor::sendBusFlags()
{
    for (int b = 1; b <= 6; ++b) {
        // auxBusFlags starts at bus 1, while busShadow is indexed by the bus number itself.
        const int flag = auxBusFlags[at(b - 1)].load() ? 1 : 0;
        if (flag != busShadow[at(b)]) {
            busShadow[at(b)] = flag;
            holder.setBusEnabled(b, flag != 0);
        }
    }
}

// Compares and records in one step, so a change is reported once. mapOutputs reads the same shadow
// for its routing.
bool PluginProcessor::settingChanged(ChannelSetting kind, int channel, int value)
{
    auto& shadow = settingsShadow[at(int(kind))][at(channel)];
    if (shadow == value)
        return false;
    shadow = value;
    return true;
}

void PluginProcessor::requestTrigger(int channel)
{
    if (channel >= 0 && channel < zarvo::edition::playedChannels)
        triggerRequests[at(channel)].fetch_add(1);
}

float PluginProcessor::takeChannelPeak(int channel)
{
    if (channel < 0 || channel >= zarvo::edition::playedChannels)
        return 0.0f;
    // Reading empties the peak, so each call reports the loudest value since the one before, and
    // two readers would take values from each other.
    return channelPeak[at(channel)].exchange(0.0f);
}

float PluginProcessor::takeMasterPeak() { return masterPeak.exchange(0.0f); }

bool PluginProcessor::takeClip() { return clipFlag.exchange(false); }

int PluginProcessor::getHitCount(int channel) const
{
    // Unlike the peaks, the count is not reset by reading; a channel out of range gives 0.
    return channel >= 0 && channel < numChannels ? hitCounters[at(channel)].load() : 0;
}
