// The tone and noise level views and the filter-curve view at their page sizes: fed a made-up
// result, fed the hit analyser's result of real sounds, dimmed, and the filter types.
#include "Scene.h"

#include "engine/ParamInfo.h"
#include "processor/ParamAccess.h"
#include "ui/Context.h"
#include "ui/FilterCurveView.h"
#include "ui/LevelView.h"
#include "ui/Theme.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

// The views are the same in both editions; this sheet shows several channels side by side.
#if !ZARVO_SINGLE_EDITION
namespace {

namespace param = zarvo::param;

constexpr float scale = 2.0f;
constexpr int margin = 16;
constexpr int viewHeight = 124;
constexpr int toneWidth = 563;
constexpr int noiseWidth = 222;
constexpr int filterWidth = 178;

void set(PluginProcessor& p, int channel, int id, int value)
{
    zarvo::host::setIntValue(p.channelParam(channel, id), value);
}

// A tone that falls 36 dB in 0.4 s, its soft hit 9 dB lower and twice as fast, and a noise
// that rises for 20 ms and falls in 0.15 s; the first bins have no tone cycle yet.
ui::HitAnalyser::ResultPtr cannedResult()
{
    auto r = std::make_shared<ui::HitAnalyser::Result>();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const auto fill = [](std::vector<float>& curve, auto level) {
        curve.resize(ui::HitAnalyser::numBins);
        for (int b = 0; b < ui::HitAnalyser::numBins; ++b)
            curve[static_cast<size_t>(b)] = level(ui::HitAnalyser::binTime(b));
    };
    fill(r->tone, [](double t) { return t < 0.002 ? nan : static_cast<float>(-36.0 * t / 0.4); });
    fill(r->toneSoft, [](double t) { return t < 0.002 ? nan : static_cast<float>(-9.0 - 36.0 * t / 0.2); });
    fill(r->noise, [](double t) {
        return static_cast<float>(t < 0.02 ? 20.0 * std::log10(t / 0.02) : -36.0 * (t - 0.02) / 0.15);
    });
    return r;
}

// Refreshes the views until the analyser has answered each of them.
void waitForCurves(std::initializer_list<ui::LevelView*> views)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (auto* view : views)
        while (view->shownResult() == nullptr && std::chrono::steady_clock::now() < until) {
            view->refresh();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
}

class Sheet {
public:
    Sheet(int width, int height) : image(juce::Image::ARGB, width * 2, height * 2, true), g(image)
    {
        g.fillAll(ui::theme::colours()[0]);
    }

    void place(juce::Component& view, int x, int y, int width)
    {
        view.setBounds(0, 0, width, viewHeight);
        g.drawImageAt(screens::snapshot(view, scale), juce::roundToInt(x * scale), juce::roundToInt(y * scale));
    }

    juce::Image image;

private:
    juce::Graphics g;
};

juce::Image renderLevelViews(screens::Setup& s)
{
    PluginProcessor& p = s.processor;
    // Channel 0 as the made-up result's channel: decays at 0.4 s and 0.15 s.
    set(p, 0, param::tone_decay, 21);
    set(p, 0, param::noise_decay, 12);
    // Channel 1: a real sound with velocity-dependent decays.
    set(p, 1, param::tone_wave, 0);
    set(p, 1, param::tone_pitch, 80);
    set(p, 1, param::tone_decay, 32);
    set(p, 1, param::tone_dec_lo, 18);
    set(p, 1, param::noise_attack, 12);
    set(p, 1, param::noise_decay, 24);
    set(p, 1, param::noise_dec_lo, 10);
    // Channel 2: tone silenced by the mix, a gated noise and a low tone.
    set(p, 2, param::mix, 0);
    set(p, 2, param::tone_pitch, 20);
    set(p, 2, param::tone_decay, 40);
    set(p, 2, param::noise_decay_type, 2);
    set(p, 2, param::noise_atk_mode, 6);
    // Filters.
    set(p, 3, param::noise_filter_type, 3);
    set(p, 3, param::noise_filter_freq, 30);
    set(p, 3, param::noise_filter_res, 14);
    set(p, 4, param::noise_filter_type, 5);
    set(p, 4, param::noise_filter_freq, 12);
    set(p, 5, param::noise_filter_type, 6);
    set(p, 5, param::noise_filter_freq, 50);
    set(p, 5, param::noise_filter_res, 20);

    ui::Context context(p, nullptr);
    ui::ToneEnvelopeView cannedTone(context, 0);
    ui::NoiseEnvelopeView cannedNoise(context, 0);
    ui::ToneEnvelopeView emptyTone(context, 0);
    cannedTone.show(cannedResult());
    cannedNoise.show(cannedResult());
    ui::HitAnalyser analyser;
    context.analyser = &analyser;
    ui::ToneEnvelopeView liveTone(context, 1);
    ui::NoiseEnvelopeView liveNoise(context, 1);
    ui::ToneEnvelopeView dimTone(context, 2);
    ui::NoiseEnvelopeView gateNoise(context, 2);
    waitForCurves({&liveTone, &liveNoise, &dimTone, &gateNoise});

    std::vector<std::unique_ptr<ui::FilterCurveView>> filters;
    for (int channel : {0, 3, 4, 5}) {
        filters.push_back(std::make_unique<ui::FilterCurveView>(context, channel));
        filters.back()->refresh();
    }

    const int column2 = margin + toneWidth + margin;
    const int column3 = column2 + noiseWidth + margin;
    const int column4 = column3 + filterWidth + margin;
    const int row = viewHeight + margin;
    Sheet sheet(column4 + filterWidth + margin, margin + 4 * row);
    sheet.place(cannedTone, margin, margin, toneWidth);
    sheet.place(cannedNoise, column2, margin, noiseWidth);
    sheet.place(*filters[0], column3, margin, filterWidth);
    sheet.place(*filters[1], column4, margin, filterWidth);
    sheet.place(liveTone, margin, margin + row, toneWidth);
    sheet.place(liveNoise, column2, margin + row, noiseWidth);
    sheet.place(*filters[2], column3, margin + row, filterWidth);
    sheet.place(*filters[3], column4, margin + row, filterWidth);
    sheet.place(dimTone, margin, margin + 2 * row, toneWidth);
    sheet.place(gateNoise, column2, margin + 2 * row, noiseWidth);
    sheet.place(emptyTone, margin, margin + 3 * row, toneWidth);
    return sheet.image;
}

const screens::Registrar scene("level-views", renderLevelViews);

} // namespace
#endif
