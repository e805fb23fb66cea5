// The whole editor at its design size: every page, and the browser over a page.
#include "Scene.h"
#include "editor/PluginEditor.h"

namespace {

juce::Image renderEditor(screens::Setup& s, int page, bool browser)
{
    PluginEditor editor(s.processor);
    editor.setSize(PluginEditor::designWidth, PluginEditor::designHeight);
    editor.showPage(page);
    if (browser)
        editor.getActions().toggleBrowser(nullptr);
    editor.timerCallback();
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
    screens::Registrar("editor-browser", [first](screens::Setup& s) { return renderEditor(s, first, true); });
    return true;
}

const bool registered = registerPages();

} // namespace
