// The whole editor at its design size: every page, and the browser over a page.
#include "Scene.h"
#include "editor/PluginEditor.h"

namespace {

juce::Image renderEditor(screens::Setup& s, int page, bool browser, bool loaded = false)
{
    PluginEditor editor(s.processor);
    editor.setSize(PluginEditor::designWidth, PluginEditor::designHeight);
    if (loaded) {
        // A factory kit (a library sound in the Single edition), then one edit: the title
        // and the changed mark show.
        editor.getActions().stepKit(3);
        zarvo::host::setIntValue(s.processor.channelParam(0, zarvo::param::level), 44);
    }
    editor.showPage(page);
    if (browser)
        editor.getActions().toggleBrowser(nullptr);
    editor.timerCallback();
    // The level views show what the hit analyser renders on its own thread: give it time.
    for (int tick = 0; loaded && tick < 20; ++tick) {
        juce::Thread::sleep(50);
        editor.timerCallback();
    }
    return screens::snapshot(editor);
}

bool registerPages()
{
    const int first = zarvo::edition::single ? 1 : 0;
    const int last = zarvo::edition::single ? 1 : 6;
    for (int page = first; page <= last; ++page) {
        const auto name = "editor-page" + juce::String(page);
        screens::Registrar(name.toRawUTF8(), [page](screens::Setup& s) { return renderEditor(s, page, false); });
    }
    screens::Registrar("editor-loaded", [first](screens::Setup& s) { return renderEditor(s, first, false, true); });
    if (!zarvo::edition::single)
        screens::Registrar("editor-loaded-channel", [](screens::Setup& s) { return renderEditor(s, 2, false, true); });
    screens::Registrar("editor-browser", [first](screens::Setup& s) { return renderEditor(s, first, true); });
    return true;
}

const bool registered = registerPages();

} // namespace
