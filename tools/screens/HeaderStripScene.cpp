// The status strip with meters, a hit, a solo and a mute, clip and an update notice; the
// header above a channel page and (full edition) above the kit page. The Single edition
// shows a library sound's position, as its header does.
#include "Scene.h"
#include "processor/ParamAccess.h"
#include "ui/Actions.h"
#include "ui/Context.h"
#include "ui/Header.h"
#include "ui/LinkText.h"
#include "ui/StatusStrip.h"

namespace {

ui::Actions sceneActions(int page, bool modified)
{
    ui::Actions actions;
    actions.kitName = [] { return juce::String(zarvo::edition::single ? "Deep Drop Kick" : "Punchy Studio"); };
    actions.kitTitle = [] {
        return juce::String::fromUTF8(zarvo::edition::single ? "KICK \u00b7 1 / 242" : "FACTORY \u00b7 1 / 200");
    };
    actions.isKitModified = [modified] { return modified; };
    actions.currentPage = [page] { return page; };
    actions.availableUpdate = [] { return juce::String("1.0.2"); };
    return actions;
}

juce::Image renderTop(screens::Setup& s)
{
    ui::Context context(s.processor, nullptr);
    auto stripActions = sceneActions(3, true);
    auto kitActions = sceneActions(0, true);
    ui::StatusStrip strip(context, stripActions);
    ui::Header channelHeader(context, stripActions), kitHeader(context, kitActions);
    ui::LinkText link(juce::URL("https://orvanebramwyn.example"));
    if (!zarvo::edition::single) {
        zarvo::host::setIntValue(context.findParam(1, 101), 1); // solo on channel 2
        zarvo::host::setIntValue(context.findParam(3, 100), 1); // mute on channel 4
    }
    s.processor.hitCounters[0].store(1);
    strip.setBounds(0, 0, 1440, 44);
    strip.refresh();
    channelHeader.tall = false;
    channelHeader.setBounds(0, 0, 1440, 76);
    kitHeader.setBounds(0, 0, 1440, 92);
    link.setBounds(0, 0, 120, 17);

    const int kitHeaderHeight = zarvo::edition::single ? 0 : 92;
    juce::Image image(juce::Image::ARGB, 1440, 44 + 76 + kitHeaderHeight + 30, true);
    juce::Graphics g(image);
    g.fillAll(ui::theme::colours()[0]);
    g.drawImageAt(screens::snapshot(strip), 0, 0);
    g.drawImageAt(screens::snapshot(channelHeader), 0, 44);
    if (kitHeaderHeight > 0)
        g.drawImageAt(screens::snapshot(kitHeader), 0, 120);
    g.drawImageAt(screens::snapshot(link), 1292, 126 + kitHeaderHeight);
    return image;
}

const screens::Registrar scene("header-strip", renderTop);

} // namespace
