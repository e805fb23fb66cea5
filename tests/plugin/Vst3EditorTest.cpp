// Opens each edition's editor through JUCE's VST3 hosting in a real window, as a host
// would: shown, resized by the host, and closed before the plug-in goes. Runs under a
// virtual display with its own HOME, so the editor's settings file is a fresh one.
#include "Vst3Loading.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace {

constexpr double designAspect = 1440.0 / 900.0;

struct Bundle {
    const char* path;
    const char* name;
};

void PrintTo(const Bundle& bundle, std::ostream* out) { *out << bundle.name; }

// The host's window around a plug-in view.
class HostWindow : public juce::DocumentWindow {
public:
    explicit HostWindow(juce::AudioProcessorEditor* editor)
        : juce::DocumentWindow("host", juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar(true);
        setContentNonOwned(editor, true);
        setTopLeftPosition(20, 20);
        setVisible(true);
    }
};

void pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

class Vst3Editor : public ::testing::TestWithParam<Bundle> {
protected:
    std::unique_ptr<juce::AudioPluginInstance> load(const Bundle& bundle)
    {
        juce::PluginDescription description;
        juce::String error;
        auto instance = loadVst3(bundle.path, description, error);
        EXPECT_TRUE(error.isEmpty()) << error;
        return instance;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
};

TEST_P(Vst3Editor, OpensResizesAndCloses)
{
    auto plugin = load(GetParam());
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->hasEditor());
    plugin->prepareToPlay(48000.0, 512);

    for (int round = 0; round < 2; ++round) { // a reopened editor works as the first one did
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        {
            HostWindow window(editor.get());
            pump(400);
            const auto first = editor->getBounds();
            ASSERT_GT(first.getWidth(), 0);
            // The editor is the 1440 x 900 design scaled as a whole.
            EXPECT_NEAR(first.getWidth() / static_cast<double>(first.getHeight()), designAspect, 0.01)
                << first.toString();

            editor->setSize(1200, 750);
            pump(400);
            EXPECT_NEAR(editor->getWidth(), 1200, 2) << "the plug-in takes the host's size";
            EXPECT_NEAR(editor->getWidth() / static_cast<double>(editor->getHeight()), designAspect, 0.01);
            editor->setSize(1100, 900);
            pump(400);
            EXPECT_NEAR(editor->getWidth() / static_cast<double>(editor->getHeight()), designAspect, 0.02)
                << "the plug-in keeps its proportions: " << editor->getBounds().toString();

            if (const char* shot = std::getenv("ZARVO_EDITOR_SCREENSHOT"); shot != nullptr && round == 0) {
                const auto file = juce::File(shot).getSiblingFile(juce::File(shot).getFileNameWithoutExtension()
                                                                  + "-" + GetParam().name + ".png");
                juce::ChildProcess import;
                import.start(juce::StringArray { "import", "-window", "root", file.getFullPathName() });
                import.waitForProcessToFinish(10000);
            }
        }
        editor.reset();
        pump(100);
    }

    // The plug-in still plays after its editor went.
    juce::AudioBuffer<float> buffer(plugin->getTotalNumOutputChannels(), 512);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 36, static_cast<juce::uint8>(120)), 0);
    plugin->processBlock(buffer, midi);
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Editions, Vst3Editor,
                         ::testing::Values(Bundle { ZARVO_FULL_VST3, "Full" }, Bundle { ZARVO_SINGLE_VST3, "Single" }),
                         [](const auto& info) { return std::string(info.param.name); });

// A bare virtual display has no window manager, so the window-manager atoms that JUCE
// only looks up do not exist yet, and its windows then set properties named by atom 0.
// The handler JUCE installs for such errors does not survive a second JUCE copy (the
// plug-in's) coming and going in the same process, and X's default handler ends the
// process. A window manager would have made the atoms; make them here.
void internWindowManagerAtoms()
{
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr)
        return;
    using OpenDisplay = void* (*)(const char*);
    using InternAtom = unsigned long (*)(void*, const char*, int);
    auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
    auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
    // The connection stays open to the end: when the last client leaves, the server
    // resets and forgets its atoms.
    if (open != nullptr && intern != nullptr)
        if (void* display = open(nullptr); display != nullptr)
            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                      "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                      "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS",
                                      "_NET_WM_WINDOW_TYPE_NORMAL", "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS" })
                intern(display, name, 0);
}

} // namespace

int main(int argc, char** argv)
{
    internWindowManagerAtoms();
    // The editor reads and writes its settings under HOME: never the user's own.
    std::string home = "/tmp/zarvo-vst3-editor-XXXXXX";
    if (mkdtemp(home.data()) == nullptr)
        return 1;
    setenv("HOME", home.c_str(), 1);
    setenv("ORVANEBRAMWYN_NO_UPDATE_CHECK", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    juce::File(home).deleteRecursively();
    return result;
}
