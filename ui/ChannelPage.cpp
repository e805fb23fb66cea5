/*
 * Builds the controls of one drum channel and keeps what they show current. The constructor
 * creates the children and wires them to the Context, the processor and the Actions callbacks;
 * their places are set later, in resized. From then on refresh updates the views and compares the
 * silent state, a text key and the hit flash with the values it stored last time to decide what to
 * repaint. Mouse events on the name area open the rename field or the channel menu. The edition
 * constant decides at compile time whether mute, solo and Learn are created.
 */
#include "ui/ChannelPage.h"

#include "processor/Edition.h"
#include "processor/PluginProcessor.h"
#include "ui/Actions.h"
#include "ui/AsciiCase.h"
#include "ui/ChannelSetupRows.h"
#include "ui/Context.h"
#include "ui/PageControls.h"
#include "ui/TextDrawing.h"
#include "ui/ValueTexts.h"

#include <array>

namespace ui {
namespace {

namespace param = zarvo::param;
namespace row = zarvo::host::row;

constexpr bool single = zarvo::edition::single;

// The four knobs whose captions follow the wave family, in creation order.
constexpr std::array<int, 4> timbreKnobs { param::tone_spectra, param::tone_timbre, param::tone_timb_env,
                                          param::tone_timb_dec };

// Gives a braced list of cells a type. std::make_unique cannot deduce one from bare braces, so the
// Segments built that way need this call.
std::vector<Segment> segmentsOf(std::initializer_list<Segment> cells)
{
    return cells;
}

} // namespace

// The child controls are declared before the context, actions and channel members, so they are
// constructed first. Their initialisers therefore use the parameters ctx and channelIndex; reading
// the members there would read them before they are set. The echo controls get -1 instead of a
// channel because the tempo belongs to all channels.
ChannelPage::ChannelPage(Context& ctx, Actions& acts, int channelIndex)
    : browse("Browse sounds", {}), random(single ? "Random sound" : "Random channel", {}), copy("Copy", {}),
      paste("Paste", {}), undo("Undo", {}), redo("Redo", {}), readout(ctx), wave(ctx, channelIndex),
      echoSync(ctx, -1, row::echo_sync, "SYNC"), echoDivision(ctx, -1, row::echo_division, {}),
      echoTempo(ctx, -1, row::echo_tempo, {}), toneView(ctx, channelIndex), noiseView(ctx, channelIndex),
      filterView(ctx, channelIndex), context(ctx), actions(acts), channel(channelIndex)
{
    wave.label = "WAVE";
    // Clicks over the filter curve pass through to whatever lies beneath it.
    filterView.setInterceptsMouseClicks(false, false);

    if constexpr (!single) {
        mute = std::make_unique<ToggleBox>(context, channel, row::mute, "M");
        solo = std::make_unique<ToggleBox>(context, channel, row::solo, "S");
        addAndMakeVisible(*mute);
        addAndMakeVisible(*solo);
    }
    buildSetupRows();
    buildLearn();
    buildActions();
    addAndMakeVisible(readout);
    addAndMakeVisible(wave);
    buildSections();
}

ChannelPage::~ChannelPage() = default;

void ChannelPage::buildSetupRows()
{
    setupRows = makeChannelSetupRows(*context.processor, channel);
    for (auto& setupRow : setupRows)
        addAndMakeVisible(*setupRow);
}

void ChannelPage::buildLearn()
{
    if constexpr (single)
        return;
    auto* processor = context.processor;
    const int c = channel;
    // learnChannel holds one channel for the whole processor, with -1 for none. A click on the
    // channel that is already waiting stores -1 and cancels; a click on another channel's page
    // replaces the number, so two channels never wait at once.
    learn = std::make_unique<ActionText>("Learn", [processor, c] {
        processor->learnChannel.store(processor->learnChannel.load() == c ? -1 : c);
    });
    learn->fontHeight = 12.0f;
    learn->bold = true;
    learn->setTooltip("The next note that comes in becomes this channel's note");
    addAndMakeVisible(*learn);
}

void ChannelPage::buildActions()
{
    // The lambdas keep a pointer to the Actions and look up the callback at the moment of the
    // click. A callback may thus be set after the page is built, and a click does nothing while it
    // is empty. The Actions must outlive the page.
    auto* a = &actions;
    const int c = channel;
    browse.onClick = [a, c, this] {
        if (a->browseSounds)
            a->browseSounds(c, &browse);
    };
    random.onClick = [a, c] {
        if (a->randomChannel)
            a->randomChannel(c);
    };
    copy.onClick = [a, c] {
        if (a->copyChannel)
            a->copyChannel(c);
    };
    paste.onClick = [a, c] {
        if (a->pasteChannel)
            a->pasteChannel(c);
    };
    wireUndoRedo(*context.processor, undo, redo);

    browse.setTooltip(single ? "Hear the sounds and load one" : "Hear single sounds and load one into this channel");
    random.setTooltip("A new sound drawn from the factory sounds; Level and Pan stay. Undo goes back");
    copy.setTooltip("Copy this channel's sound");
    paste.setTooltip("Paste a copied channel sound here, also from another kit or instance");

    for (auto* text : { &browse, &random, &copy, &paste, &undo, &redo }) {
        text->colour = 1;
        addAndMakeVisible(*text);
    }
}

void ChannelPage::buildSections()
{
    auto* ctx = &context;
    const int c = channel;
    // Inside this method the name labelled means this lambda, which creates a selector, and hides
    // the member function of the same name, which looks one up.
    auto labelled = [this](int id, std::vector<Segment> cells, const char* caption, bool left) -> LabelledSegments& {
        return addLabelledSegments(
            std::make_unique<LabelledSegments>(context, channel, id, std::move(cells), caption, left));
    };

    addKnob(param::tone_pitch, 54.0f);
    addKnob(param::tone_bend, 54.0f).bipolar = true;
    addKnob(param::tone_bend_time, 54.0f);
    for (const int id : timbreKnobs) {
        auto& k = addKnob(id, 54.0f);
        // Both functions read the wave each time they are called, so the caption and the enabled
        // state follow a wave change without rebuilding the knob.
        k.labelFunction = [ctx, c, id] { return toneParamName(id, ctx->paramValue(c, param::tone_wave)); };
        k.enabledFunction = [ctx, c, id] { return isToneParamUsed(id, ctx->paramValue(c, param::tone_wave)); };
    }
    addKnob(param::tone_decay, 54.0f);
    addKnob(param::tone_dec_lo, 54.0f);
    addKnob(param::tone_punch, 54.0f);
    labelled(param::tone_decay_type, segmentsOf({ { "EXP", 0, 0 }, { "LIN", 1, 1 } }), "DECAY TYPE", false);
    addKnob(param::mix, 84.0f).label = "TONE " + separatorDot + " NOISE";

    filterType = std::make_unique<Segments>(
        context, channel, param::noise_filter_type,
        segmentsOf({ { "LP12", 0, 0 }, { "LP24", 1, 1 }, { "BP6", 2, 2 }, { "BP12", 3, 3 }, { "HP12", 4, 4 },
                     { "HP24", 5, 5 }, { "HPHC", 6, 6 } }));
    addAndMakeVisible(*filterType);
    addKnob(param::noise_filter_freq, 54.0f);
    addKnob(param::noise_filter_res, 54.0f);
    addKnob(param::noise_filter_env, 54.0f).bipolar = true;
    // The same knob serves two purposes: with mode 0 (AD) it reads ATTACK, and with every other
    // mode, such as 1 (LFO1), it reads RATE.
    addKnob(param::noise_attack, 54.0f).labelFunction = [ctx, c] {
        return juce::String(ctx->paramValue(c, param::noise_atk_mode) != 0 ? "RATE" : "ATTACK");
    };
    addKnob(param::noise_decay, 54.0f);
    addKnob(param::noise_dec_lo, 54.0f);
    labelled(param::noise_atk_mode,
             segmentsOf({ { "AD", 0, 0 }, { "LFO1", 1, 1 }, { "LFO2", 2, 2 }, { "LFO3", 3, 3 }, { "CLAP", 4, 12 } }),
             "MODE", true)
        .segments.layoutSegments(14.0f);
    labelled(param::noise_decay_type, segmentsOf({ { "EXP", 0, 0 }, { "LIN", 1, 1 }, { "GATE", 2, 2 } }),
             "DECAY TYPE", true);

    addKnob(param::click_level, 54.0f);
    addKnob(param::click_type, 54.0f);
    distType = std::make_unique<Segments>(context, channel, param::dist_type,
                                          segmentsOf({ { "DRIVE", 0, 0 }, { "S&H", 1, 1 }, { "RING", 2, 2 } }));
    addAndMakeVisible(*distType);
    addKnob(param::dist_amount, 54.0f);
    addKnob(param::eq_freq, 54.0f);
    addKnob(param::eq_gain, 54.0f).bipolar = true;
    addKnob(param::echo_feedback, 54.0f);
    addKnob(param::echo_amount, 54.0f);
    addKnob(param::level, 54.0f);
    addKnob(param::pan, 54.0f).bipolar = true;
    labelled(param::mute_group, segmentsOf({ { "OFF", 0, 0 }, { "ON", 1, 1 } }), "MUTE GROUP", true);

    echoSync.fontHeight = 14.0f;
    echoDivision.fontHeight = 16.0f;
    echoTempo.fontHeight = 16.0f;
    followEchoSync(context, echoDivision, echoTempo);
    addAndMakeVisible(echoSync);
    addAndMakeVisible(echoDivision);
    addAndMakeVisible(echoTempo);
    // addLabelledSegments only stores a selector, so this loop is what puts them on the page. A
    // selector added after it would need its own addAndMakeVisible.
    for (auto& selector : labelledSegments)
        addAndMakeVisible(*selector);
    addAndMakeVisible(toneView);
    addAndMakeVisible(noiseView);
    addAndMakeVisible(filterView);
}

// The returned reference stays valid while more knobs are added: the vector may move its pointers,
// but the knobs themselves stay where they are on the heap.
Knob& ChannelPage::addKnob(int controlId, float size)
{
    knobs.push_back(std::make_unique<Knob>(context, channel, controlId, size));
    addAndMakeVisible(*knobs.back());
    return *knobs.back();
}

LabelledSegments& ChannelPage::addLabelledSegments(std::unique_ptr<LabelledSegments> selector)
{
    labelledSegments.push_back(std::move(selector));
    return *labelledSegments.back();
}

// A linear search by control id. The fallback to front needs at least one knob, so this may only
// be called once buildSections has run. An unknown id silently yields the pitch knob, and a layout
// call with such an id would move that knob.
Knob& ChannelPage::knob(int controlId) const
{
    for (const auto& k : knobs)
        if (k->getControlId() == controlId)
            return *k;
    return *knobs.front();
}

// Works like knob, including the need for a non-empty list; here the fallback is the tone decay
// type selector, which is created first.
LabelledSegments& ChannelPage::labelled(int controlId) const
{
    for (const auto& s : labelledSegments)
        if (s->segments.getControlId() == controlId)
            return *s;
    return *labelledSegments.front();
}

// The Single edition never counts as silent, and the context is not even asked.
bool ChannelPage::isSilent() const
{
    return !single && context.isSilent(channel);
}

juce::String ChannelPage::stateText() const
{
    return single ? juce::String() : context.stateText(channel);
}

bool ChannelPage::isFlashing() const
{
    // Clamping keeps the index within 0 to 5, so a channel of -1 reads slot 0 and one of 7 reads
    // slot 5. The slot holds the end of the flash on the same millisecond clock, so the flash ends
    // by itself as time passes.
    const auto c = static_cast<size_t>(juce::jlimit(0, 5, channel));
    return juce::Time::getMillisecondCounterHiRes() < context.hitFlashUntil[c];
}

int ChannelPage::waveValue() const
{
    return context.paramValue(channel, param::tone_wave);
}

juce::String ChannelPage::displayedName() const
{
    // The range check comes before the processor is asked for a name. A channel outside it is
    // treated like one without a name and shows the name of its wave.
    const bool named = channel >= 0 && channel < PluginProcessor::numChannels;
    const auto name = named ? context.processor->getChannelName(channel) : juce::String();
    return name.isEmpty() ? waveNameAsWritten(waveValue()) : toUpperAscii(name);
}

// An editor that exists but is hidden counts as closed, so callers need only compare with null.
juce::TextEditor* ChannelPage::nameEditor() const
{
    auto* editor = nameEntry.editor();
    return editor != nullptr && editor->isVisible() ? editor : nullptr;
}

void ChannelPage::rename()
{
    // The field is nameArea grown by 4 px left and right and 2 px above and below: 28 - 4 = 24,
    // 136 - 2 = 134, 204 + 8 = 212 and 26 + 4 = 30. Its text height of 24 matches the painted
    // name, so change these together.
    nameEntry.open(*this, { 24, 134, 212, 30 }, 24.0f, context, channel);
}

void ChannelPage::refresh()
{
    readout.refresh();
    toneView.refresh();
    noiseView.refresh();
    filterView.refresh();
    for (auto& setupRow : setupRows)
        setupRow->refresh();
    refreshLearn();
    undo.refresh();
    redo.refresh();

    const bool silent = isSilent();
    const bool named = channel >= 0 && channel < PluginProcessor::numChannels;
    // The key collects the texts behind what the page itself paints: channel name, wave and state.
    // Anything new that paint depends on must go in here or be compared separately, or the page
    // will keep showing the old value.
    const auto key = (named ? context.processor->getChannelName(channel) : juce::String()) + "|"
                   + context.waveName(channel) + stateText();
    const bool flash = isFlashing();

    // The flash gets its own comparison because it changes with every hit; only the strip of the
    // bar is redrawn, once when it lights and once when it goes out.
    if (flash != lastFlash) {
        lastFlash = flash;
        repaint(0, 2, juce::jmin(getWidth(), leftColumnWidth), getHeight() < 8 ? getHeight() - 2 : flashBarHeight);
    }
    if (silent != lastSilent || key != lastKey) {
        lastSilent = silent;
        lastKey = key;
        // Repaints the whole page, which also redraws the children on it.
        repaint();
    }
}

void ChannelPage::refreshLearn()
{
    if (learn == nullptr)
        return;
    const bool waiting = context.processor->learnChannel.load() == channel;
    const juce::String text = waiting ? "Waiting" : "Learn";
    // The text doubles as the stored state: while it is unchanged there is nothing to lay out or
    // repaint.
    if (text == learn->text)
        return;
    learn->text = text;
    learn->colour = waiting ? 1 : 2;
    // "Waiting" and "Learn" differ in width, so the bounds are measured again after the text is
    // set; position and height stay as resized chose them.
    learn->setBounds(learn->getX(), learn->getY(), learn->preferredWidth() + 2, 18);
    learn->repaint();
}

void ChannelPage::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    if (nameArea().contains(e.getPosition()))
        rename();
}

void ChannelPage::mouseUp(const juce::MouseEvent& e)
{
    // JUCE still reports the released button in the modifiers of mouseUp. The menu stays closed
    // after a drag, outside the name and while the rename field is open.
    if (!e.mods.isRightButtonDown() || e.mouseWasDraggedSinceMouseDown() || !nameArea().contains(e.getPosition())
        || nameEditor() != nullptr)
        return;
    if (actions.showChannelMenu)
        actions.showChannelMenu(channel, this);
}

juce::String ChannelPage::getTooltip()
{
    // An empty string means no tooltip, so the hint appears over the name and not over the rest of
    // the page's own area.
    const auto at = getMouseXYRelative();
    return nameArea().contains(at) ? juce::String("Double-click to rename the channel") : juce::String();
}

} // namespace ui
