/*
 * Carries a render job from settings to finished file. The engine gets its settings first, then
 * the hits are turned into host samples and scheduled, the resampler's delay is rendered and
 * thrown away, and blocks go to the writer until the length is reached or the tail has died away.
 * A failure while writing or closing removes the file.
 */
#include "tools/OfflineRender.h"

#include "tools/DemoPattern.h"
#include "tools/HostRenderer.h"
#include "tools/AudioFileWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace zarvo::tools {
namespace {

constexpr int32_t blockFrames = 512;
constexpr double maxTailSeconds = 30.0;
constexpr double maxSeconds = 600.0;
constexpr float quietLevel = 1e-6f; // -120 dB: the tail has rung out

void applySettings(DrumEngine& engine, const RenderJob& job)
{
    for (const auto& p : job.params)
        engine.setParam(p.channel, p.id, p.value);
    for (const auto& r : job.routes)
        engine.setOutput(r.channel, r.bus);
    engine.setMasterLevel(job.masterLevel);
    if (job.tempo > 0.0)
        engine.setHostTempo(job.tempo, true);
    engine.flushPendingWaves();
}

// Seconds become the nearest host sample: 0.125 s at 48000 Hz is sample 6000.
std::vector<HostEvent> hostEvents(const std::vector<RenderEvent>& events, int32_t rate)
{
    std::vector<HostEvent> out;
    out.reserve(events.size());
    for (const auto& e : events)
        out.push_back({std::llround(e.time * rate), e.channel, e.note, e.velocity, e.midiChannel});
    return out;
}

// One channel at or above the level is enough to make the whole frame count as sounding.
bool isQuiet(const float* frame, int32_t channels)
{
    return std::all_of(frame, frame + channels, [](float x) { return std::fabs(x) < quietLevel; });
}

// A failed render leaves no truncated file behind.
RenderOutcome failed(const std::string& error, const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove(path, ec);
    RenderOutcome outcome;
    outcome.error = error;
    return outcome;
}

std::string absolutePath(const std::string& path)
{
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

} // namespace

RenderOutcome renderToFile(const RenderJob& job)
{
    RenderOutcome outcome;
    auto engine = std::make_unique<DrumEngine>(false);
    applySettings(*engine, job);
    HostRenderer renderer(*engine, job.hostRate, job.allOutputs);
    const int32_t rate = renderer.hostRate();
    const int32_t channels = renderer.outputCount();

    const auto events = hostEvents(job.events.empty() ? demoPattern() : job.events, rate);
    int64_t lastEvent = 0;
    for (const auto& e : events)
        lastEvent = std::max(lastEvent, e.hostSample);
    renderer.schedule(events);

    const bool untilQuiet = job.length <= 0.0;
    // Without a length this is only an upper bound. The demo's last hit is at 4.625 s, so it ends
    // by 34.625 s; a last hit at 590 s is held to 600 s.
    const int64_t total = untilQuiet ? std::min(lastEvent + std::llround(maxTailSeconds * rate), std::llround(maxSeconds * rate))
                                     : std::llround(job.length * rate);

    AudioFileWriter writer;
    // A refused open does not go through failed, which would delete whatever already stands at
    // that path.
    if (!writer.open(job.outputPath, rate, channels)) {
        outcome.error = writer.error();
        return outcome;
    }
    std::vector<float> block(static_cast<size_t>(blockFrames * channels));
    // Drop the resampler's delay so the output lines up with the event times.
    for (int64_t skip = renderer.latency(); skip > 0; skip -= blockFrames)
        renderer.render(block.data(), static_cast<int32_t>(std::min<int64_t>(skip, blockFrames)));

    int64_t written = 0;
    int64_t quietFrames = 0;
    while (written < total) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(blockFrames, total - written));
        renderer.render(block.data(), n);
        if (!writer.write(block.data(), n))
            return failed(writer.error(), job.outputPath);
        written += n;
        // The run of quiet frames carries over from block to block, and a single sounding frame
        // sets it back to 0.
        for (int32_t s = 0; s < n; ++s)
            quietFrames = isQuiet(block.data() + static_cast<ptrdiff_t>(s) * channels, channels) ? quietFrames + 1 : 0;
        // At 48000 Hz this needs more than 24000 frames written past the last hit and the latest
        // 12000 quiet. The first test keeps a pause between hits, or the silence just before the
        // last one, from ending the file.
        if (untilQuiet && written > lastEvent + rate / 2 && quietFrames >= rate / 4)
            break;
    }
    if (!writer.close())
        return failed(writer.error(), job.outputPath);
    outcome.ok = true;
    outcome.path = absolutePath(job.outputPath);
    // Taken from the frames written, as the loop may stop well before `total`.
    outcome.seconds = static_cast<double>(written) / rate;
    outcome.channels = channels;
    outcome.sampleRate = rate;
    outcome.format = audioFileFormatName(writer.format());
    return outcome;
}

} // namespace zarvo::tools
