/*
 * Turns timed hits into interleaved audio at the host rate. schedule sorts the hits and finds each
 * one's engine frame; render asks the resampler how many engine frames a batch needs, has
 * renderFrame push them one by one, then resamples the batch and copies it out.
 */
#include "tools/HostRenderer.h"

#include <algorithm>

namespace zarvo::tools {

// The mask has one bit per output: 0x3FFF for all 14, 0x3 for the main pair.
HostRenderer::HostRenderer(DrumEngine& engine, double hostRate, bool everyOutput)
    : engine_(engine),
      outputCount_(everyOutput ? allOutputs : mainOutputs),
      mask_(everyOutput ? (1u << allOutputs) - 1u : 0x3u)
{
    resampler_.useReferencePath(engine.onReferencePath()); // one path for the whole road
    resampler_.prepare(hostRate, allOutputs);
    hostFrames_.resize(static_cast<size_t>(resampler_.batchLimit(mask_)) * allOutputs);
}

void HostRenderer::addPreview(DrumEngine& preview) { previews_.push_back(&preview); }

void HostRenderer::schedule(std::vector<HostEvent> events)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const HostEvent& a, const HostEvent& b) { return a.hostSample < b.hostSample; });
    events_ = std::move(events);
    dueFrames_.resize(events_.size());
    // A hit placed before the host frames already rendered is moved up to the current position.
    for (size_t i = 0; i < events_.size(); ++i)
        dueFrames_[i] = resampler_.inputPosition(std::max<int64_t>(events_[i].hostSample, hostSamples_));
    next_ = 0;
}

void HostRenderer::dispatch(const HostEvent& event)
{
    if (event.channel < 0)
        engine_.noteOn(event.note, event.velocity, event.midiChannel);
    else
        engine_.trigger(event.channel, event.velocity);
}

void HostRenderer::renderFrame()
{
    const int64_t now = resampler_.pushed();
    // Hits fire before the tick, so they act on the very frame they are due at.
    while (next_ < events_.size() && dueFrames_[next_] <= now)
        dispatch(events_[next_++]);

    engine_.tick(engineOut_);
    for (int32_t k = 0; k < allOutputs; ++k)
        frame_[static_cast<size_t>(k)] = static_cast<float>(engineOut_[static_cast<size_t>(k)]) * 0x1p-31f;
    for (DrumEngine* preview : previews_) {
        // This overwrites engineOut_, so the main engine's outputs must already be in frame_.
        preview->tick(engineOut_);
        frame_[0] += static_cast<float>(engineOut_[0]) * 0x1p-31f;
        frame_[1] += static_cast<float>(engineOut_[1]) * 0x1p-31f;
    }
    resampler_.pushFrame(frame_.data());
}

// Renders host frames in batches: first every engine frame the batch needs (events
// fall due at their engine frames as before), then the batch's output frames at once,
// which lets the resampler overlap their sums.
void HostRenderer::render(float* interleaved, int32_t frames)
{
    for (int32_t s = 0; s < frames;) {
        const int32_t count = std::min(frames - s, resampler_.batchLimit(mask_));
        const int64_t needed = resampler_.inputNeeded(resampler_.produced() + count - 1);
        while (resampler_.pushed() < needed)
            renderFrame();
        resampler_.nextFrames(hostFrames_.data(), count, mask_);
        // Rows in hostFrames_ are 14 wide even for stereo: frame 3 is read from index 42 and
        // written to index 6.
        for (int32_t f = 0; f < count; ++f, ++s)
            std::copy_n(hostFrames_.begin() + static_cast<ptrdiff_t>(f) * allOutputs, outputCount_,
                        interleaved + static_cast<ptrdiff_t>(s) * outputCount_);
    }
    hostSamples_ += frames;
}

} // namespace zarvo::tools
