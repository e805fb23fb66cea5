// How long the browser takes on the message thread with the whole sound library:
// opening the SOUNDS tab with every role shown, and moving the cursor row by row with
// audition on, each followed by painting what a user would see.
#include "platform/IsolatedHome.h"
#include "processor/PluginProcessor.h"
#include "ui/Browser.h"
#include "ui/Context.h"

#include <benchmark/benchmark.h>


namespace {

struct Rig {
    PluginProcessor processor;
    ui::Context context{processor, nullptr};
    ui::Browser browser{context, {}};
    Rig() { browser.setBounds(0, 0, 1440, 762); }

    void open()
    {
#if ZARVO_SINGLE_EDITION
        browser.show();
#else
        browser.show(ui::Browser::soundsTab, 0);
#endif
        browser.setRoleFilter({});
    }

    void paint()
    {
        juce::Image image(juce::Image::ARGB, browser.getWidth(), browser.getHeight(), true);
        juce::Graphics g(image);
        browser.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(10, 10));
    }
};

void openSoundsTab(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state) {
        rig.open();
        rig.paint();
    }
    state.counters["sounds"] = static_cast<double>(rig.browser.getSounds().size());
}
BENCHMARK(openSoundsTab)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One iteration is one row: Down with audition, then a paint; back to the top every 100 rows.
void moveCursorOneRow(benchmark::State& state)
{
    Rig rig;
    rig.open();
    int moved = 0;
    for (auto _ : state) {
        if (moved++ % 100 == 0) {
            state.PauseTiming();
            rig.browser.selectRow(rig.browser.firstItemRow(), false, true);
            rig.processor.freeRetiredPreviews();
            state.ResumeTiming();
        }
        rig.browser.moveCursor(1);
        rig.paint();
    }
}
BENCHMARK(moveCursorOneRow)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    const zarvo::platform::IsolatedHome home;
    if (!home.isValid())
        return 1;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
