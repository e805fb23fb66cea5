// Every control kind, one row each in the normal, disabled and silent state.
#include "Scene.h"
#include "processor/Edition.h"
#include "processor/ParamAccess.h"
#include "ui/ActionText.h"
#include "ui/Context.h"
#include "ui/Fonts.h"
#include "ui/Knob.h"
#include "ui/LabelledSegments.h"
#include "ui/LookAndFeel.h"
#include "ui/NameEntry.h"
#include "ui/LevelBar.h"
#include "ui/SetupRow.h"
#include "ui/Theme.h"
#include "ui/ToggleBox.h"
#include "ui/ValueText.h"
#include "ui/ValueTexts.h"
#include "ui/WaveSelector.h"

#include <memory>
#include <vector>

namespace {

namespace param = zarvo::param;

// Builds a page of sample controls on the caller's processor and renders it to one image.
// ControlsPage first writes parameter values through its context, then creates three ControlRow
// objects on that context, and sets its own size last, which starts the layout of the rows and of
// the EntryRow below them. The controls take the context by reference, so it has to exist before
// them and outlive them. renderControls makes the page, takes the snapshot and drops the page, but
// the values were written to the processor it was given, not to a copy.
constexpr int rowHeight = 150;
constexpr int rowCaptionWidth = 80;

// One row of controls on channel `channel`, placed left to right.
class ControlRow : public juce::Component {
public:
    ControlRow(ui::Context& context, int channel, const juce::String& caption, bool disabled)
        : title(caption)
    {
        auto knob = std::make_unique<ui::Knob>(context, channel, param::noise_filter_freq, 50.0f);
        knob->splitUnit = true;
        place(std::move(knob), 64, 90);
        auto bipolar = std::make_unique<ui::Knob>(context, channel, param::tone_bend, 50.0f);
        bipolar->bipolar = true;
        place(std::move(bipolar), 64, 90);
        auto big = std::make_unique<ui::Knob>(context, channel, param::tone_pitch, 60.0f);
        big->labelFontHeight = 14.0f;
        big->valueFontHeight = 16.0f;
        big->splitUnit = true;
        place(std::move(big), 74, 100);
        auto timbre = std::make_unique<ui::Knob>(context, channel, param::tone_spectra, 50.0f);
        // The label is worked out when the function is called, from the channel's tone_wave at
        // that moment. The lambda keeps a reference to the context, so the context must outlive
        // this knob.
        timbre->labelFunction = [&context, channel] {
            return ui::toneParamName(param::tone_spectra, context.paramValue(channel, param::tone_wave));
        };
        place(std::move(timbre), 64, 90);

        // ControlsPage sets noise_atk_mode to 2, which lies inside the 1 to 3 given with LFO; its
        // tone_punch of 2 likewise lies inside the 1 to 3 given with LVL further down.
        auto mode = std::make_unique<ui::Segments>(context, channel, param::noise_atk_mode,
                                                   std::vector<ui::Segment> {{"AD", 0, 0}, {"LFO", 1, 3}, {"CLAP", 4, 12}});
        place(std::move(mode), -1, 24);
        auto group = std::make_unique<ui::ToggleBox>(context, channel, param::mute_group, "GROUP");
        place(std::move(group), -1, 24);
        auto off = std::make_unique<ui::ToggleBox>(context, channel, param::tone_decay_type, "LINEAR");
        place(std::move(off), -1, 24);
        place(std::make_unique<ui::WaveSelector>(context, channel), 330, 40);
        place(std::make_unique<ui::LevelBar>(context, channel), 100, 16);
        auto text = std::make_unique<ui::ValueText>(context, channel, param::pan, "PAN");
        place(std::move(text), 80, 20);

        // Has to follow the last place() call: a control added to the list after this loop would
        // miss the override in the disabled row.
        for (auto& control : controls)
            if (disabled)
                control->enabledFunction = [] { return false; };

        labelled = std::make_unique<ui::LabelledSegments>(
            context, channel, param::tone_punch,
            std::vector<ui::Segment> {{"OFF", 0, 0}, {"LVL", 1, 3}, {"OCT", 4, 5}}, "PUNCH", false);
        addAndMakeVisible(*labelled);

        // Stands apart from the processor: the getter always gives 36 and the setter drops its
        // value, so this row looks the same on whichever channel it is built.
        note = std::make_unique<ui::SetupRow>(
            "MIDI NOTE", "MIDI note that plays this channel", [] { return 36; }, [](int) {},
            [](int v) { return ui::noteName(v); }, 0, 127, 36);
        addAndMakeVisible(*note);
        action = std::make_unique<ui::ActionText>("Random channel", [] {});
        if (disabled)
            action->enabledFunction = [] { return false; };
        addAndMakeVisible(*action);
    }

    void resized() override
    {
        int x = rowCaptionWidth;
        for (size_t i = 0; i < controls.size(); ++i) {
            auto& control = *controls[i];
            int w = widths[i];
            // A negative width from place() means "measure the control now". The two casts cover
            // the types placed that way; another type placed with -1 needs its own branch, or it
            // would reach setBounds() with a width of -1.
            if (w < 0) {
                if (auto* segments = dynamic_cast<ui::Segments*>(&control))
                    w = segments->preferredWidth();
                else if (auto* toggle = dynamic_cast<ui::ToggleBox*>(&control))
                    w = toggle->preferredWidth();
            }
            // Centres the control in the row: a height of 90 gives y = (150 - 90) / 2 = 30, and a
            // height of 24 gives 63. With a gap of 14, the first four controls start at x = 80,
            // 158, 236 and 324, and the mode segments at 402.
            control.setBounds(x, (rowHeight - heights[i]) / 2, w, heights[i]);
            x += w + 14;
        }
        const int labelledWidth = labelled->segments.preferredWidth() + 20;
        labelled->setBounds(x, 20, labelledWidth, 80);
        x += labelledWidth + 14;
        // The note and the action share one x and are stacked: the note covers y 30 to 52, the
        // action 70 to 90.
        note->setBounds(x, 30, 170, 22);
        action->setBounds(x, 70, action->preferredWidth(), 20);
    }

    void paint(juce::Graphics& g) override
    {
        g.setColour(ui::theme::colours()[2]);
        g.setFont(ui::textFont(13.0f, true, 0.08f));
        g.drawText(title, 8, 0, rowCaptionWidth - 8, getHeight(), juce::Justification::centredLeft);
        g.setColour(ui::theme::colours()[5]);
        g.fillRect(0, getHeight() - 1, getWidth(), 1);
    }

private:
    // Takes ownership of the control and records its size for resized(). The three vectors are
    // parallel, with index i meaning the same control in each, so entries must be added to all of
    // them together, as here. The child is added by reference before the pointer is moved; the
    // move leaves the object itself where it is.
    void place(std::unique_ptr<ui::ParamControl> control, int width, int height)
    {
        addAndMakeVisible(*control);
        control->refresh();
        controls.push_back(std::move(control));
        widths.push_back(width);
        heights.push_back(height);
    }

    juce::String title;
    std::vector<std::unique_ptr<ui::ParamControl>> controls;
    std::vector<int> widths, heights;
    std::unique_ptr<ui::LabelledSegments> labelled;
    std::unique_ptr<ui::SetupRow> note;
    std::unique_ptr<ui::ActionText> action;
};

// The text fields a click opens: a knob's typed value and a channel's name.
class EntryRow : public juce::Component {
public:
    // The knob is declared before ctx and so is initialised first; it must be given the
    // constructor's argument, because ctx is not bound yet at that point.
    explicit EntryRow(ui::Context& context) : knob(context, 0, param::noise_filter_freq, 50.0f), ctx(context)
    {
        addAndMakeVisible(knob);
    }

    void resized() override
    {
        knob.setBounds(rowCaptionWidth, 30, 90, 90);
        // The entry is opened here and not in the constructor because the knob has its bounds only
        // now. Each further resize would run both open calls again; the page sets its size once.
        knob.openTextEntry();
        names.open(*this, {rowCaptionWidth + 130, 60, 200, 20}, 18.0f, ctx, 0);
    }

    void paint(juce::Graphics& g) override
    {
        g.setColour(ui::theme::colours()[2]);
        g.setFont(ui::textFont(13.0f, true, 0.08f));
        g.drawText("ENTRY", 8, 0, rowCaptionWidth - 8, getHeight(), juce::Justification::centredLeft);
    }

private:
    ui::Knob knob;
    ui::Context& ctx;
    ui::NameEntry names;
};

// Owns the context and the look-and-feel that the rows use. Member order matters: entries is built
// from context, and destruction runs in reverse, so the rows and entries go before the context and
// the look.
class ControlsPage : public juce::Component {
public:
    explicit ControlsPage(PluginProcessor& processor) : context(processor, nullptr)
    {
        setLookAndFeel(&look);
        processor.setChannelName(0, "Deep kick");
        // Channel 0 plays normally; the silent row is channel 1 while channel 0 is soloed
        // (the Single edition has no solo: its third row looks like the first).
        const int silentChannel = zarvo::edition::single ? 0 : 1;
        // Both channels get the same values, so the silent row differs from the normal one by its
        // state rather than its settings. In the Single edition the list is {0, 0} and the second
        // pass just writes the same values again.
        for (int channel : {0, silentChannel}) {
            set(channel, param::noise_atk_mode, 2);
            set(channel, param::noise_filter_freq, 40);
            set(channel, param::tone_pitch, 84);
            set(channel, param::tone_wave, 12);
            set(channel, param::mute_group, 1);
            set(channel, param::level, 35);
            set(channel, param::pan, 26);
            set(channel, param::tone_punch, 2);
        }
        set(0, zarvo::host::row::solo, 1);
        set(0, param::tone_bend, 50);

        // Created after the values are set, because place() refreshes each control while the row
        // is being constructed.
        rows.push_back(std::make_unique<ControlRow>(context, 0, "NORMAL", false));
        rows.push_back(std::make_unique<ControlRow>(context, 0, "DISABLED", true));
        rows.push_back(std::make_unique<ControlRow>(context, silentChannel, "SILENT", false));
        for (auto& row : rows)
            addAndMakeVisible(*row);
        addAndMakeVisible(entries);
        // Comes last because setSize() calls resized(), which needs the rows in place. Three rows
        // plus the entry row give a height of 150 * 4 = 600. The channel name is also set by now,
        // before EntryRow opens its name field.
        setSize(1800, rowHeight * static_cast<int>(rows.size() + 1));
    }

    // The destructor body runs before the members are destroyed, so the page lets go of the look
    // while it still exists; JUCE requires that a look-and-feel is no longer in use when it is
    // deleted.
    ~ControlsPage() override { setLookAndFeel(nullptr); }

    void resized() override
    {
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i]->setBounds(0, static_cast<int>(i) * rowHeight, getWidth(), rowHeight);
        entries.setBounds(0, static_cast<int>(rows.size()) * rowHeight, getWidth(), rowHeight);
    }

    void paint(juce::Graphics& g) override { g.fillAll(ui::theme::colours()[0]); }

private:
    void set(int channel, int id, int value) { zarvo::host::setIntValue(context.findParam(channel, id), value); }

    ui::LookAndFeel look;
    ui::Context context;
    std::vector<std::unique_ptr<ControlRow>> rows;
    EntryRow entries { context };
};

juce::Image renderControls(screens::Setup& setup)
{
    ControlsPage page(setup.processor);
    return screens::snapshot(page);
}

// A namespace-scope object, so its constructor runs during static initialisation and ties the
// scene name to the render function.
const screens::Registrar scene("controls", renderControls);

} // namespace
