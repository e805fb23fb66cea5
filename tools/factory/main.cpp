// Writes the four factory documents into the folder given as the only argument.
// The content is drawn from per-role sound templates with a fixed seed, so every run
// writes the same bytes; the build compares them with the committed resources.

#include "ContentCheck.h"
#include "DocumentText.h"
#include "FactoryContent.h"
#include "SoundLibrary.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

constexpr uint64_t contentSeed = 0x5A52564F44524D53ull;

bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    using namespace zarvo::factory;
    if (argc != 2) {
        std::cerr << "usage: zarvo_factory_content <output folder>\n";
        return 2;
    }
    const FactoryContent content = makeFactoryContent(contentSeed);
    const auto entries = makeSoundLibrary(content);
    if (content.banks.empty()) {
        std::cerr << "the kit plan could not be laid out\n";
        return 1;
    }
    const auto problems = checkContent(content, entries);
    for (const auto& problem : problems)
        std::cerr << problem << "\n";
    if (!problems.empty())
        return 1;

    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const bool written = writeFile(folder / "factory.json", kitBankText(content.banks[0]))
                         && writeFile(folder / "techno-electro.json", kitBankText(content.banks[1]))
                         && writeFile(folder / "channels.json", presetsText(content.presets))
                         && writeFile(folder / "sounds.json", soundLibraryText(content, entries));
    if (!written) {
        std::cerr << "cannot write into " << folder << "\n";
        return 1;
    }
    return 0;
}
