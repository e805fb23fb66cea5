/*
 * Gives the buttons and values callbacks that ask the processor or the context afresh on each
 * call; no state is cached, so both objects must outlive the controls' use of them.
 */
#include "ui/PageControls.h"

#include "processor/ParamDef.h"
#include "processor/PluginProcessor.h"
#include "ui/Context.h"

namespace ui {

void wireUndoRedo(PluginProcessor& processor, ActionText& undo, ActionText& redo)
{
    auto* p = &processor;
    undo.onClick = [p] { p->undo(); };
    redo.onClick = [p] { p->redo(); };
    undo.enabledFunction = [p] { return p->canUndo(); };
    redo.enabledFunction = [p] { return p->canRedo(); };
}

void followEchoSync(Context& ctx, ValueText& division, ValueText& tempo)
{
    namespace row = zarvo::host::row;
    auto* c = &ctx;
    // The two tests are opposites: 0 enables the tempo, anything else the division.
    division.enabledFunction = [c] { return c->paramValue(-1, row::echo_sync) != 0; };
    tempo.enabledFunction = [c] { return c->paramValue(-1, row::echo_sync) == 0; };
}

} // namespace ui
