// zarvo_screens <folder> [name filter]: writes every scene in every theme as
// <folder>/<scene>-<theme>.png.
#include "Scene.h"
#include "platform/IsolatedHome.h"
#include "ui/Theme.h"

#include <cstdio>

namespace {

bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}

int renderAll(const juce::File& folder, const juce::String& filter)
{
    int written = 0;
    for (ui::theme::Id theme : {ui::theme::red, ui::theme::black, ui::theme::white}) {
        ui::theme::set(theme);
        for (auto& scene : screens::scenes()) {
            if (filter.isNotEmpty() && !scene.name.contains(filter))
                continue;
            PluginProcessor processor;
            screens::Setup setup{processor, theme};
            const auto image = scene.render(setup);
            const auto file = folder.getChildFile(scene.name + "-" + ui::theme::key(theme) + ".png");
            if (!image.isValid() || !writePng(image, file)) {
                std::fprintf(stderr, "could not write %s\n", file.getFullPathName().toRawUTF8());
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d images in %s\n", written, folder.getFullPathName().toRawUTF8());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [scene name filter]\n", argv[0]);
        return 2;
    }
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    // Both editions' renderers may create the shared parent folder at the same moment,
    // and the loser's mkdir fails: one more try then finds the parent there.
    if (!folder.createDirectory() && !folder.createDirectory()) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // Never touch the user's own files or the network.
    const zarvo::platform::IsolatedHome home;
    if (!home.isValid())
        return 1;

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        result = renderAll(folder, argc > 2 ? juce::String(argv[2]) : juce::String());
    }
    return result;
}
