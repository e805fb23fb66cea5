// Each edition's editor opened by a host in a real window (under Xvfb), while the audio
// thread keeps playing notes.
#include "Bundles.h"
#include "HostDisplay.h"
#include "LoopbackHttpServer.h"
#include "StalledListener.h"
#include "platform/UserDataFolder.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <map>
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

// Where the editor's header shows its page tabs and theme buttons, in the editor's
// 1440 x 900 design (the window scales it as a whole): below the 44-pixel status strip,
// the header is 92 high on the kit page and 76 on a channel page; the tabs end at x 1412,
// the digits' tabs are 39 wide and the wider KIT tab lies left of them. Points are picked
// a little inside a tab's left edge, away from its label.
constexpr int designWidth = 1440;

int headerBottom(int page) { return 44 + (page == 0 ? 92 : 76); }

juce::Point<int> tabPoint(int page, int shownPage, int dx)
{
    const int top = headerBottom(shownPage) - 35;
    const int left = page == 0 ? 1412 - 6 * 39 - 30 : 1412 - (7 - page) * 39;
    return {left + dx, top + 6};
}

juce::Point<int> themeButtonCentre(int n, int shownPage) { return {1383 + 22 * n, headerBottom(shownPage) - 54}; }

// The shared "Interface.settings" of the per-user folder.
juce::File settingsFile()
{
    return zarvo::platform::userApplicationDataFolder().getChildFile("Orvane Bramwyn/Zarvo Drums/Interface.settings");
}

juce::String storedSetting(const char* key)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return juce::PropertiesFile(settingsFile(), options).getValue(key);
}

void pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

// Pumps the message loop until the condition holds, for at most six seconds (ctest runs
// this beside many other tests, which can starve it for a while).
template <typename Condition>
bool eventually(Condition condition)
{
    for (int i = 0; i < 120 && !condition(); ++i)
        pump(50);
    return condition();
}

class Vst3Editor : public ::testing::TestWithParam<Bundle> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display != nullptr && display->isOpen()) << "needs an X display (ctest runs this under Xvfb)";
        errorsBefore = testsupport::HostDisplay::errorCount();
        settingsFile().deleteFile(); // each test is a first start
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

    // The editor in a host window, once it shows; null when the plug-in made none.
    juce::AudioProcessorEditor* openEditor()
    {
        editor.reset(plugin->createEditorIfNeeded());
        if (editor != nullptr) {
            window = std::make_unique<HostWindow>(*editor);
            eventually([this] { return showsItsOwnPicture(); });
        }
        return editor.get();
    }

    void closeEditor()
    {
        // JUCE 7's embedding of the plug-in's window answers each of its configure events
        // with a message that points at the embedding component and runs later: take the
        // editor out of the window and let those messages run before the editor goes.
        if (window != nullptr) {
            window->clearContentComponent();
            pump(100);
        }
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

    // Screen position of a point of the design.
    juce::Point<int> onScreen(juce::Point<int> design) const
    {
        const double scale = editor->getWidth() / static_cast<double>(designWidth);
        return editor->getScreenPosition() + (design.toDouble() * scale).roundToInt();
    }

    uint32_t colourAt(juce::Point<int> design) const
    {
        const auto p = onScreen(design);
        return display->capture(p.x, p.y, 1, 1).at(0, 0);
    }

    void click(juce::Point<int> design)
    {
        const auto p = onScreen(design);
        display->click(p.x, p.y);
        pump(100);
    }

    // The page tab that lights up (its colour differs from every other tab's); -1 for none.
    int litTab(int shownPage) const
    {
        std::vector<uint32_t> colours;
        for (int tab = 0; tab <= 6; ++tab)
            colours.push_back(colourAt(tabPoint(tab, shownPage, 5)));
        for (int tab = 0; tab <= 6; ++tab)
            if (std::count(colours.begin(), colours.end(), colours[static_cast<size_t>(tab)]) == 1
                && std::count(colours.begin(), colours.end(), colours[static_cast<size_t>((tab + 1) % 7)]) == 6)
                return tab;
        return -1;
    }

    // The colour most of the editor shows: its theme's background.
    uint32_t background() const
    {
        const auto pixels = editorOnScreen();
        std::map<uint32_t, int> counts;
        for (size_t i = 0; i < pixels.rgb.size(); i += 13)
            ++counts[pixels.rgb[i]];
        return std::max_element(counts.begin(), counts.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    }

    // The editor drew something of its own where the host shows it: many colours, not the
    // host's black or grey.
    bool showsItsOwnPicture() const
    {
        const auto pixels = editorOnScreen();
        std::set<uint32_t> colours;
        for (size_t i = 0; i < pixels.rgb.size() && colours.size() < 100; i += 7)
            colours.insert(pixels.rgb[i]);
        return colours.size() > 8;
    }

    // Waits up to a second of message-loop time for the audio thread to play something.
    bool audioFlows()
    {
        audio->takePeak();
        for (int i = 0; i < 60; ++i) {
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
    ASSERT_NE(openEditor(), nullptr);
    auto& shown = *editor;
    EXPECT_TRUE(shown.isShowing());
    EXPECT_GE(shown.getWidth(), 400);
    EXPECT_GE(shown.getHeight(), 250);
    EXPECT_TRUE(showsItsOwnPicture());
    EXPECT_TRUE(audioFlows());

    // To look at the editor as a host shows it: ZARVO_EDITOR_SCREENSHOT=<folder/name.png>
    // saves the screen as name-<edition>.png.
    if (const char* shot = std::getenv("ZARVO_EDITOR_SCREENSHOT"); shot != nullptr) {
        const juce::File file(shot);
        const auto target = file.getSiblingFile(file.getFileNameWithoutExtension() + "-" + editionName(GetParam()) + ".png");
        juce::ChildProcess import;
        import.start(juce::StringArray { "import", "-window", "root", target.getFullPathName() });
        import.waitForProcessToFinish(10000);
    }
}

TEST_P(Vst3Editor, ResizesWithinItsLimitsWhileNotesPlay)
{
    ASSERT_NE(openEditor(), nullptr);
    auto& shown = *editor;
    EXPECT_EQ(shown.getWidth(), 1440); // a first start on a display taller than the design
    EXPECT_EQ(shown.getHeight(), 900);
    struct Case {
        int askedWidth, askedHeight, width, height;
    };
    for (const auto& c : {Case{500, 300, 960, 600}, Case{4000, 2500, 2880, 1800}, Case{1200, 750, 1200, 750}}) {
        shown.setSize(c.askedWidth, c.askedHeight);
        pump(300);
        EXPECT_EQ(shown.getWidth(), c.width);
        EXPECT_EQ(shown.getHeight(), c.height);
        EXPECT_EQ(window->getWidth(), c.width + window->getBorderThickness().getLeftAndRight()); // the host's window follows
        EXPECT_TRUE(eventually([this] { return showsItsOwnPicture(); })) << c.width;
        EXPECT_TRUE(audioFlows()) << c.width;
    }
    // A host asking for other proportions gets the design's.
    shown.setSize(1100, 900);
    pump(300);
    EXPECT_NEAR(shown.getWidth() / static_cast<double>(shown.getHeight()), 1.6, 0.01) << shown.getBounds().toString();
    shown.setSize(1200, 750);
    pump(300);

    closeEditor();
    EXPECT_EQ(storedSetting(GetParam().parameters == 37 ? "widthSingle" : "width"), "1200");
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(editor->getWidth(), 1200);
}

TEST_P(Vst3Editor, ThemeButtonsSwitchEveryThemeWhileNotesPlay)
{
    ASSERT_NE(openEditor(), nullptr);
    const int page = GetParam().parameters == 37 ? 1 : 0;
    std::set<uint32_t> seen { background() };
    std::set<juce::String> keys;
    for (int round = 0; round < 2; ++round) {
        // Each button shows the background of the theme it switches to: take one not seen yet.
        int button = 0;
        auto shownColour = colourAt(themeButtonCentre(0, page));
        if (seen.count(shownColour) > 0) {
            button = 1;
            shownColour = colourAt(themeButtonCentre(1, page));
        }
        click(themeButtonCentre(button, page));
        EXPECT_TRUE(eventually([&] { return background() == shownColour; })) << round;
        seen.insert(background());
        keys.insert(storedSetting("theme"));
        EXPECT_TRUE(audioFlows()) << round;
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(keys.size(), 2u);
    for (const auto& key : keys)
        EXPECT_TRUE(key == "red" || key == "black" || key == "white") << key;
}

// The Single edition has one page and no tabs.
using Vst3FullEditor = Vst3Editor;

TEST_P(Vst3FullEditor, PageTabsSwitchEveryPageWhileNotesPlay)
{
    ASSERT_NE(openEditor(), nullptr);
    int shown = 0;
    for (int page : {1, 2, 3, 4, 5, 6, 0}) {
        click(tabPoint(page, shown, 10));
        shown = page;
        EXPECT_TRUE(eventually([&] { return litTab(shown) == page; })) << "page " << page << ": tab " << litTab(shown);
        EXPECT_TRUE(audioFlows()) << page;
    }
    // The next editor opens on the page the last one showed.
    click(tabPoint(4, shown, 10));
    ASSERT_TRUE(eventually([&] { return litTab(4) == 4; }));
    closeEditor();
    ASSERT_NE(openEditor(), nullptr);
    EXPECT_EQ(litTab(4), 4);
}

// The browser opened from the main menu takes the keyboard in a host too, where the
// editor sits in the host's window: Esc (and, with two tabs, Tab) reach it without a
// click inside it first. Seen on screen through the PREVIEW toggle, the one filled box
// of the browser's header strip: at x 1140 on the KITS tab, 864 on the SOUNDS tab.
TEST_P(Vst3Editor, BrowserFromTheMainMenuTakesTheKeys)
{
    // The red theme (an earlier test may have left the module in another), where the
    // toggle's colour differs from the page's beneath it.
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        settingsFile().getParentDirectory().createDirectory();
        juce::PropertiesFile settings(settingsFile(), options);
        settings.setValue("theme", "red");
        ASSERT_TRUE(settings.save());
    }
    ASSERT_NE(openEditor(), nullptr);
    const bool full = GetParam().parameters == fullEdition.parameters;
    if (full) {
        click(tabPoint(1, 0, 10)); // a channel page: the page area starts at 138
        ASSERT_TRUE(eventually([&] { return litTab(0) == 1 || litTab(1) == 1; }));
    }
    const juce::Point<int> kitsToggle { 1180, 138 + 35 }, soundsToggle { 904, 138 + 35 };
    const auto page = colourAt(kitsToggle);

    click({ 55, 22 }); // MENU
    pump(500);
    const auto item = onScreen({ 90, 44 + 2 + 12 }); // its first item, on top of the page
    display->move(item.x, item.y);
    pump(300);
    display->click(item.x, item.y);
    ASSERT_TRUE(eventually([&] { return colourAt(kitsToggle) != page; })) << "the browser did not open";
    const auto toggle = colourAt(kitsToggle);
    pump(200);

    if (full) {
        display->key(XK_Tab);
        EXPECT_TRUE(eventually([&] { return colourAt(soundsToggle) == toggle && colourAt(kitsToggle) != toggle; }))
            << "Tab did not reach the browser";
    }
    display->key(XK_Escape);
    EXPECT_TRUE(eventually([&] { return colourAt(kitsToggle) == page; })) << "Esc did not reach the browser";
}

// A host closes the editor while its update fetch hangs, in the connect or waiting for an
// answer: the close does not wait for the network. (The module is unloaded when each test
// ends, with the let-go fetch still running in it.)
TEST_P(Vst3Editor, ClosingWhileTheUpdateFetchHangsDoesNotWait)
{
    LoopbackHttpServer silent([](const std::string&) { return LoopbackHttpServer::Reply { {}, true }; });
    StalledListener unreachable;
    const auto updateSettings = zarvo::platform::userApplicationDataFolder().getChildFile("Orvane Bramwyn/Update Check.json");
    // The editor writes its width to the interface settings when it closes: in memory, so
    // a busy disk's flush is not timed along with the close.
    const auto memory = juce::File("/dev/shm").isDirectory() ? juce::File("/dev/shm") : juce::File::getSpecialLocation(juce::File::tempDirectory);
    const auto settingsFolder = memory.getNonexistentChildFile("zarvo-settings", "");
    settingsFolder.createDirectory();
    ::setenv("ZARVO_DRUMS_TEST_DATA_DIR", settingsFolder.getFullPathName().toRawUTF8(), 1);
    ::unsetenv("ORVANEBRAMWYN_NO_UPDATE_CHECK");
    for (const bool connecting : { false, true }) {
        SCOPED_TRACE(connecting ? "never accepts" : "never answers");
        updateSettings.deleteFile(); // a fetch is due
        const auto url = connecting ? unreachable.url("/updates.json") : silent.url("/updates.json");
        ::setenv("ORVANEBRAMWYN_UPDATE_URL", url.c_str(), 1);
        const int requests = silent.requestCount();
        ASSERT_NE(openEditor(), nullptr);
        EXPECT_TRUE(eventually([&] { return connecting ? unreachable.waitingClients() > 0 : silent.requestCount() > requests; }))
            << "no fetch hangs";
        window->clearContentComponent();
        pump(100);
        window.reset();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        editor.reset();
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        std::cout << "closing the editor took " << elapsed << " ms\n";
        EXPECT_LT(elapsed, 100.0);
        EXPECT_TRUE(audioFlows());
    }
    ::setenv("ORVANEBRAMWYN_NO_UPDATE_CHECK", "1", 1);
    ::unsetenv("ORVANEBRAMWYN_UPDATE_URL");
    ::unsetenv("ZARVO_DRUMS_TEST_DATA_DIR");
    settingsFolder.deleteRecursively();
}

TEST_P(Vst3Editor, StateSurvivesWithTheEditorOpen)
{
    ASSERT_NE(openEditor(), nullptr);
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
        ASSERT_NE(openEditor(), nullptr);
        EXPECT_TRUE(showsItsOwnPicture()) << round;
        closeEditor();
        EXPECT_TRUE(audioFlows()) << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, Vst3Editor, ::testing::Values(fullEdition, singleEdition),
                         [](const auto& info) { return editionName(info.param); });

INSTANTIATE_TEST_SUITE_P(Editions, Vst3FullEditor, ::testing::Values(fullEdition),
                         [](const auto& info) { return editionName(info.param); });

} // namespace
