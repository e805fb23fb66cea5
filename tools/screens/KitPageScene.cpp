// The kit page as the full edition's editor shows it below the header (the Single
// edition has no kit page). Two states: a kit at work (names short and long, one
// channel muted, one flashing, one without a name) and the same kit with a solo.
#include "Scene.h"
#include "processor/Edition.h"

#if !ZARVO_SINGLE_EDITION

#include "processor/ParamAccess.h"
#include "ui/Actions.h"
#include "ui/Context.h"
#include "ui/KitPage.h"
#include "ui/Theme.h"

namespace {

namespace param = zarvo::param;
namespace row = zarvo::host::row;

class KitPageScreen : public juce::Component {
public:
    KitPageScreen(PluginProcessor& processor, bool withSolo) : context(processor, nullptr), page(context, actions)
    {
        processor.setChannelName(0, "Kick");
        processor.setChannelName(1, "Snare tight");
        processor.setChannelName(3, "wide open hat 16");
        processor.setChannelName(4, "Tom");
        processor.setChannelName(5, "Clap");
        processor.setChannelSetting(ChannelSetting::midiNote, 3, 61);
        processor.setMidiChannel(10);

        const int waves[] { 0, 9, 33, 36, 22, 14 };
        for (int c = 0; c < 6; ++c)
            set(c, param::tone_wave, waves[c]);
        set(1, param::tone_bend, 70);
        set(2, param::level, 31);
        set(2, param::pan, 40);
        set(3, param::mute_group, 1);
        set(4, row::mute, 1);
        set(-1, row::echo_sync, 1);
        if (withSolo)
            set(1, row::solo, 1);

        // One undo step, so Undo shows enabled and Redo dimmed.
        processor.beginEdit();
        set(0, param::tone_decay, 40);
        processor.endEdit();

        context.hitFlashUntil[0] = juce::Time::getMillisecondCounterHiRes() + 1.0e9;
        addAndMakeVisible(page);
        setSize(1440, 748);
        for (auto* control : context.controls)
            control->refresh();
        page.refresh();
    }

    void resized() override { page.setBounds(getLocalBounds()); }
    void paint(juce::Graphics& g) override { g.fillAll(ui::theme::colours()[0]); }

private:
    void set(int channel, int id, int value) { zarvo::host::setIntValue(context.findParam(channel, id), value); }

    ui::Context context;
    ui::Actions actions;
    ui::KitPage page;
};

juce::Image renderKitPage(screens::Setup& setup, bool withSolo)
{
    KitPageScreen screen(setup.processor, withSolo);
    return screens::snapshot(screen);
}

const screens::Registrar kitScene("kit-page", [](screens::Setup& s) { return renderKitPage(s, false); });
const screens::Registrar soloScene("kit-page-solo", [](screens::Setup& s) { return renderKitPage(s, true); });

} // namespace

#endif
