/*
 * Builds preview engines on the message thread and passes them to the audio thread through three
 * sets of atomic slots. A new preview waits in pending, updatePreviews moves it to an active slot
 * at a block start, and once finished it is parked in a retired slot. installPreview and
 * stopPreview later delete what is parked, so updatePreviews itself frees no memory.
 */
#include "processor/PluginProcessor.h"

namespace {

size_t at(int index) { return static_cast<size_t>(index); }

} // namespace

PluginProcessor::Preview* PluginProcessor::createPreview(int channelCount)
{
    auto* preview = new Preview();
    preview->holder.useReferencePath(holder.onReferencePath());
    preview->channelCount = zarvo::edition::single ? 1 : juce::jlimit(1, numChannels, channelCount);
    const int level = juce::jlimit(0, 127, getGlobalParamInt(102));
    preview->holder.setMasterLevel(level);
    preview->lastMasterLevel = level;
    if constexpr (!zarvo::edition::single)
        preview->holder.setNoiseIndependent(getGlobalParamInt(103) != 0);
    preview->holder.setEchoSync(getGlobalParamInt(104) != 0);
    preview->holder.setEchoDivision(getGlobalParamInt(106));
    preview->holder.setEchoTempo(getGlobalParamInt(105));
    return preview;
}

void PluginProcessor::previewSound(const zarvo::ChannelParams& params, int velocityCurve)
{
    auto* preview = createPreview(1);
    for (int id = 0; id < zarvo::numParams; ++id)
        if (id != zarvo::param::echo_bpm)
            preview->holder.setParam(0, id, params[id]);
    preview->holder.setVelocityCurve(0, velocityCurve);
    installPreview(preview);
}

void PluginProcessor::previewKit(const Kit& kit)
{
    auto* preview = createPreview(numChannels);
    // channelCount is 1 in the single edition whatever was asked, so only the kit's first channel
    // is loaded there.
    for (int c = 0; c < preview->channelCount; ++c) {
        for (int id = 0; id < zarvo::numParams; ++id)
            if (id != zarvo::param::echo_bpm)
                preview->holder.setParam(c, id, kit.channels[at(c)][id]);
        preview->holder.setVelocityCurve(c, kit.velocityCurve[at(c)]);
    }
    // Replaces the tempo that createPreview took from parameter 105.
    preview->holder.setEchoTempo(kit.echoTempo);
    installPreview(preview);
}

void PluginProcessor::installPreview(Preview* preview)
{
    if (preview == nullptr)
        return;
    preview->holder.flushPendingWaves();
    freeRetiredPreviews();
    // What comes back is an earlier preview that the audio thread has not taken; the exchange
    // makes this thread its sole owner, so it can be deleted here.
    deletePreview(previewSlots.pending.exchange(preview));
}

void PluginProcessor::freeRetiredPreviews()
{
    for (auto& slot : previewSlots.retired)
        deletePreview(slot.exchange(nullptr));
}

void PluginProcessor::stopPreview()
{
    deletePreview(previewSlots.pending.exchange(nullptr));
    previewSlots.stopRequest.store(true);
    freeRetiredPreviews();
}

// Frees previews straight from the active slots, so no audio callback may be using them while this
// runs.
void PluginProcessor::deleteActivePreviews()
{
    for (auto& slot : previewSlots.active)
        deletePreview(slot.exchange(nullptr));
}

void PluginProcessor::updatePreviews(int64_t blockStart, double tempo, bool tempoValid)
{
    auto& active = previewSlots.active;
    auto fadeAll = [&active] {
        for (auto& slot : active)
            if (auto* preview = slot.load(std::memory_order_relaxed))
                preview->startFade();
    };

    if (previewSlots.stopRequest.exchange(false))
        fadeAll();

    // Two active slots let the old preview fade while the new one starts. With both taken, the
    // incoming one stays in pending until a later call finds room.
    auto* freeSlot = active[0].load() == nullptr ? &active[0] : active[1].load() == nullptr ? &active[1] : nullptr;
    if (freeSlot != nullptr) {
        if (auto* incoming = previewSlots.pending.exchange(nullptr)) {
            // Fading comes before the store, otherwise the new preview would fade as well.
            fadeAll();
            incoming->startTime = blockStart;
            freeSlot->store(incoming);
        }
    }

    const int level = juce::jlimit(0, 127, getGlobalParamInt(102));
    for (auto& slot : active) {
        auto* preview = slot.load(std::memory_order_relaxed);
        if (preview == nullptr)
            continue;
        if (preview->finished) {
            // With no empty retired slot the preview keeps its active slot and the next call tries
            // again.
            for (auto& parked : previewSlots.retired) {
                Preview* expected = nullptr;
                if (parked.compare_exchange_strong(expected, preview)) {
                    slot.store(nullptr);
                    break;
                }
            }
            continue;
        }
        if (level != preview->lastMasterLevel) {
            preview->lastMasterLevel = level;
            preview->holder.setMasterLevel(level);
        }
        preview->holder.setHostTempo(tempo, tempoValid);
    }
}
