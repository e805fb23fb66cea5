// Each edition's editor opened by a host in a real window (under Xvfb), while the audio
// thread keeps playing notes.
#include "Bundles.h"
#include "HostDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

// Renders blocks on its own thread as a host's audio thread would, a note every 100 ms,
// and keeps the loudest sample since it was last asked.
class AudioThread {
public:
    explicit AudioThread(juce::AudioPluginInstance& p) : plugin(p)
    {
        plugin.prepareToPlay(48000.0, blockSize);
        thread = std::thread([this] { run(); });
    }

    ~AudioThread()
    {
        running = false;
        thread.join();
        plugin.releaseResources();
    }

    float takePeak() { return peak.exchange(0.0f); }

private:
    static constexpr int blockSize = 512;

    void run()
    {
        juce::AudioBuffer<float> buffer(plugin.getTotalNumOutputChannels(), blockSize);
        for (int block = 0; running; ++block) {
            juce::MidiBuffer midi;
            if (block % 10 == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, 36, static_cast<juce::uint8>(120)), 0);
            plugin.processBlock(buffer, midi);
            const float loudest = std::max(buffer.getMagnitude(0, 0, blockSize), buffer.getMagnitude(1, 0, blockSize));
            if (loudest > peak.load())
                peak = loudest;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::atomic<float> peak { 0.0f };
    std::thread thread;
};

// A plain window holding the hosted editor, as a host shows it.
class HostWindow : public juce::DocumentWindow {
public:
    explicit HostWindow(juce::AudioProcessorEditor& editor)
        : juce::DocumentWindow("host", juce::Colours::darkgrey, 0)
    {
        setUsingNativeTitleBar(false);
        setTitleBarHeight(0);
        setContentNonOwned(&editor, true);
        setTopLeftPosition(0, 0);
        setVisible(true);
    }
};

void pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

class Vst3Editor : public ::testing::TestWithParam<Bundle> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display != nullptr && display->isOpen()) << "needs an X display (ctest runs this under Xvfb)";
        errorsBefore = testsupport::HostDisplay::errorCount();
        plugin = loadBundle(GetParam().path);
        ASSERT_NE(plugin, nullptr);
        audio = std::make_unique<AudioThread>(*plugin);
    }

    void TearDown() override
    {
        closeEditor();
        audio.reset();
        plugin.reset();
        pump(50);
        EXPECT_EQ(testsupport::HostDisplay::errorCount(), errorsBefore) << testsupport::HostDisplay::lastError();
    }

    juce::AudioProcessorEditor& openEditor()
    {
        editor.reset(plugin->createEditorIfNeeded());
        if (editor != nullptr)
            window = std::make_unique<HostWindow>(*editor);
        pump(500);
        return *editor;
    }

    void closeEditor()
    {
        window.reset();
        editor.reset();
        pump(100);
    }

    // What the screen shows where the editor is.
    testsupport::HostDisplay::Pixels editorOnScreen() const
    {
        const auto area = editor->getScreenBounds();
        return display->capture(area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }

    // The editor drew something of its own: many colours, not the host's black or grey.
    static size_t coloursIn(const testsupport::HostDisplay::Pixels& pixels)
    {
        std::set<uint32_t> colours;
        for (size_t i = 0; i < pixels.rgb.size() && colours.size() < 1000; i += 7)
            colours.insert(pixels.rgb[i]);
        return colours.size();
    }

    // Waits up to a second of message-loop time for the audio thread to play something.
    bool audioFlows()
    {
        audio->takePeak();
        for (int i = 0; i < 20; ++i) {
            pump(50);
            if (audio->takePeak() > 0.001f)
                return true;
        }
        return false;
    }

    const testsupport::HostDisplay* display = testsupport::HostDisplay::current();
    int errorsBefore = 0;
    juce::ScopedJuceInitialiser_GUI juceInit;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
};

TEST_P(Vst3Editor, OpensInAWindowWhileNotesPlay)
{
    ASSERT_TRUE(plugin->hasEditor());
    auto& shown = openEditor();
    EXPECT_TRUE(shown.isShowing());
    EXPECT_GE(shown.getWidth(), 400);
    EXPECT_GE(shown.getHeight(), 250);
    EXPECT_GT(coloursIn(editorOnScreen()), 8u) << "the editor's window shows nothing of its own";
    EXPECT_TRUE(audioFlows());
}

TEST_P(Vst3Editor, ResizesWhileNotesPlay)
{
    auto& shown = openEditor();
    for (const auto& size : {juce::Point<int>(500, 300), juce::Point<int>(4000, 2500), juce::Point<int>(1200, 750)}) {
        shown.setSize(size.x, size.y);
        pump(300);
        EXPECT_TRUE(shown.isShowing());
        EXPECT_GT(coloursIn(editorOnScreen()), 8u) << size.x;
        EXPECT_TRUE(audioFlows()) << size.x;
    }
}

TEST_P(Vst3Editor, StateSurvivesWithTheEditorOpen)
{
    openEditor();
    auto* level = plugin->getParameters()[0];
    level->setValueNotifyingHost(0.25f);
    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    level->setValueNotifyingHost(0.75f);
    pump(200);

    plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    pump(200);
    EXPECT_NEAR(level->getValue(), 0.25f, 0.01f);
    EXPECT_TRUE(editor->isShowing());
    EXPECT_TRUE(audioFlows());
}

TEST_P(Vst3Editor, ClosesAndOpensAgain)
{
    for (int round = 0; round < 3; ++round) {
        openEditor();
        EXPECT_GT(coloursIn(editorOnScreen()), 8u) << round;
        closeEditor();
        EXPECT_TRUE(audioFlows()) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, Vst3Editor, ::testing::Values(fullEdition, singleEdition),
                         [](const auto& info) { return editionName(info.param); });

} // namespace
