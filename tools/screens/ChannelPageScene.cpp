// The channel page as the editor shows it, with the hit analyser's curves: in the full
// edition a plain channel on wave 0, a muted FM channel with the widest name waiting for
// MIDI learn, and a soloed partial-bank channel on echo sync; in the Single edition its
// page with a short and a long wave code.
#include "Scene.h"

#include "engine/ParamInfo.h"
#include "processor/ParamAccess.h"
#include "ui/Actions.h"
#include "ui/ChannelPage.h"
#include "ui/Context.h"
#include "ui/HitAnalyser.h"
#include "ui/ParamControl.h"

#include <chrono>
#include <thread>

namespace {

namespace param = zarvo::param;
namespace row = zarvo::host::row;

// Any parameter by control id; channel -1 for the globals.
void set(PluginProcessor& p, int channel, int id, int value)
{
    ui::Context context(p, nullptr);
    zarvo::host::setIntValue(context.findParam(channel, id), value);
}

// Builds the page, waits for the analyser's curves and paints it.
juce::Image renderPage(PluginProcessor& p, int channel, bool flash)
{
    ui::Context context(p, nullptr);
    ui::HitAnalyser analyser;
    context.analyser = &analyser;
    ui::Actions actions;
    ui::ChannelPage page(context, actions, channel);
    page.setBounds(0, 0, ui::ChannelPage::pageWidth, ui::ChannelPage::pageHeight);
    if (flash)
        context.hitFlashUntil[channel] = juce::Time::getMillisecondCounterHiRes() + 1.0e6;

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        page.refresh();
        for (auto* control : context.controls)
            control->refresh();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while ((page.toneView.shownResult() == nullptr || page.noiseView.shownResult() == nullptr)
             && std::chrono::steady_clock::now() < until);
    page.refresh();
    return screens::snapshot(page);
}

#if !ZARVO_SINGLE_EDITION
const screens::Registrar plain("channel-page-1", [](screens::Setup& s) {
    set(s.processor, 0, param::tone_wave, 0);
    return renderPage(s.processor, 0, false);
});

const screens::Registrar muted("channel-page-3", [](screens::Setup& s) {
    auto& p = s.processor;
    set(p, 2, param::tone_wave, 9);
    set(p, 2, param::tone_timbre, 60);
    set(p, 2, row::mute, 1);
    set(p, 2, param::noise_atk_mode, 7);
    set(p, 2, param::noise_filter_type, 3);
    set(p, 2, param::dist_type, 1);
    p.setChannelName(2, "WWWWWWWWWWWWWWWW");
    p.learnChannel.store(2);
    return renderPage(p, 2, true);
});

const screens::Registrar soloed("channel-page-5", [](screens::Setup& s) {
    auto& p = s.processor;
    set(p, 4, param::tone_wave, 16);
    set(p, 4, row::solo, 1);
    set(p, -1, row::echo_sync, 1);
    set(p, 4, param::mute_group, 1);
    set(p, 4, param::tone_decay_type, 1);
    p.setChannelName(4, "hat");
    p.setChannelSetting(ChannelSetting::output, 4, 3);
    p.setChannelSetting(ChannelSetting::chromatic, 4, 1);
    return renderPage(p, 4, false);
});
#else
const screens::Registrar singlePage("channel-page-single", [](screens::Setup& s) {
    set(s.processor, 0, param::tone_wave, 22);
    return renderPage(s.processor, 0, true);
});

// The widest codes are drawn smaller so they fit the left column.
const screens::Registrar singleWide("channel-page-single-d10", [](screens::Setup& s) {
    set(s.processor, 0, param::tone_wave, 38);
    s.processor.setChannelName(0, "Floor tom");
    return renderPage(s.processor, 0, false);
});
#endif

} // namespace
