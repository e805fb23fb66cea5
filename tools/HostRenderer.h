#pragma once

#include "engine/DrumEngine.h"
#include "engine/OutputResampler.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zarvo::tools {

// A hit due at a host sample position; channel -1 is a MIDI note-on.
struct HostEvent {
    int64_t hostSample = 0;
    int32_t channel = -1;
    int32_t note = 0;
    int32_t velocity = 100;
    int32_t midiChannel = 0;
};

// Drives an engine at a host rate the way the plug-in's audio road does: each event
// is due at the engine frame of its host position, engine frames are rendered as the
// resampler asks for them, outputs are scaled so 2^31 is full scale, and extra
// engines (audition previews) are added to the main pair before resampling.
// Nothing is allocated while rendering.
class HostRenderer {
public:
    static constexpr int32_t mainOutputs = 2;
    static constexpr int32_t allOutputs = 14;

    HostRenderer(DrumEngine& engine, double hostRate, bool everyOutput);

    // Adds an engine whose main pair is mixed into the main pair.
    void addPreview(DrumEngine& preview);

    // Replaces the pending events; they play in time order, ties in the given order.
    void schedule(std::vector<HostEvent> events);

    // Renders `frames` host frames of outputCount() interleaved channels.
    void render(float* interleaved, int32_t frames);

    int32_t outputCount() const { return outputCount_; }
    int32_t hostRate() const { return resampler_.hostRate(); }
    // Host frames by which the output trails the events.
    int32_t latency() const { return resampler_.latency(); }
    int64_t hostSamples() const { return hostSamples_; }
    int64_t engineFrames() const { return resampler_.pushed(); }
    bool eventsPending() const { return next_ < events_.size(); }

private:
    void renderFrame();
    void dispatch(const HostEvent& event);

    DrumEngine& engine_;
    std::vector<DrumEngine*> previews_;
    OutputResampler resampler_;
    int32_t outputCount_;
    uint32_t mask_;
    std::vector<HostEvent> events_;
    std::vector<int64_t> dueFrames_; // engine frame of each event
    size_t next_ = 0;
    int64_t hostSamples_ = 0;
    std::array<int32_t, allOutputs> engineOut_{};
    std::array<float, allOutputs> frame_{};
    std::vector<float> hostFrames_; // one batch of host frames, all outputs
};

} // namespace zarvo::tools
