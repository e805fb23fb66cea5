// Writes the four factory documents into the folder given as the only argument.
// The content is drawn from per-role sound templates with a fixed seed and every drawn sound
// is rendered and checked against its role's bounds, so every run writes the same bytes; the build compares them with the committed resources.

#include "ContentCheck.h"
#include "DocumentText.h"
#include "FactoryContent.h"
#include "SoundLibrary.h"
#include "Survey.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

constexpr uint64_t contentSeed = 0x5A52564F44524D53ull;
constexpr unsigned defaultThreads = 6; // every sound is rendered, some more than once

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
    unsigned threads = defaultThreads;
    std::string folderArgument;
    bool unknown = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--survey") {
            std::cout << surveyTemplates(threads, 12, i + 1 < argc ? argv[i + 1] : "");
            return 0;
        }
        if (arg == "--jobs" && i + 1 < argc)
            threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else if (!arg.empty() && arg[0] != '-' && folderArgument.empty())
            folderArgument = arg;
        else
            unknown = true;
    }
    if (unknown || folderArgument.empty()) {
        std::cerr << "usage: zarvo_factory_content [--jobs N] <output folder> | [--jobs N] --survey [ROLE]\n";
        return 2;
    }
    const FactoryContent content = makeFactoryContent(contentSeed, threads);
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

    const std::filesystem::path folder(folderArgument);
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
