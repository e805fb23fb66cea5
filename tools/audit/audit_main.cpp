// zarvo_content_audit: renders every factory library sound (one hit at velocity 127, centre
// pan) and every factory kit through the engine and prints per role the medians and 5-95 %
// ranges of what it measures, the sounds outside their role's bounds, the snares' crack and
// the hats' body, tuned kits' voices off their key, the closest pairs of sounds by their
// spectral fingerprints, and each kit's peaks at the host output: the loudest channel set a
// drummer plays and all six channels at once. A summary closes with every library bound and
// whether it is kept. Reads the embedded documents, or the four documents in the folder
// given as argument. --calibrate shows how far a quarter tone moves each sound's fingerprint.

#include "tools/analysis/ParallelFor.h"
#include "tools/audit/AuditSections.h"

#include <cstdio>
#include <string>

namespace {

using namespace zarvo;

std::vector<juce::String> documentsIn(const juce::File& folder)
{
    std::vector<juce::String> documents;
    for (const char* name : {"factory.json", "techno-electro.json", "channels.json", "sounds.json"})
        documents.push_back(folder.getChildFile(name).loadFileAsString());
    return documents;
}

} // namespace

int main(int argc, char** argv)
{
    unsigned jobs = 4;
    bool calibrate = false;
    juce::String folder;
    for (int i = 1; i < argc; ++i) {
        const juce::String arg(argv[i]);
        if (arg == "--jobs" && i + 1 < argc)
            jobs = static_cast<unsigned>(std::max(1, juce::String(argv[++i]).getIntValue()));
        else if (arg == "--calibrate")
            calibrate = true;
        else if (arg.startsWith("-")) {
            std::fprintf(stderr, "usage: zarvo_content_audit [--jobs N] [--calibrate] [resources folder]\n");
            return 2;
        } else
            folder = arg;
    }
    const juce::File from = juce::File::getCurrentWorkingDirectory().getChildFile(folder);
    const FactoryLibrary fromFolder = FactoryLibrary::fromDocuments(folder.isNotEmpty() ? documentsIn(from) : std::vector<juce::String>{});
    const FactoryLibrary& library = folder.isNotEmpty() ? fromFolder : FactoryLibrary::instance();
    const juce::var soundLibrary = folder.isNotEmpty() ? juce::JSON::parse(from.getChildFile("sounds.json").loadFileAsString())
                                                       : library::embeddedSoundLibrary();
    if (library.sounds().empty()) {
        std::fprintf(stderr, "zarvo_content_audit: no sound library found\n");
        return 1;
    }
    const auto cases = library::libraryCases(library, soundLibrary);
    const auto sounds = audit::renderSounds(cases, jobs);
    if (calibrate) {
        audit::printCalibration(sounds, jobs);
        return 0;
    }
    audit::Summary summary;
    audit::printRoles(library, sounds);
    audit::printOutside(sounds);
    audit::printSnaresAndHats(sounds, summary);
    audit::printTunedKits(cases, summary);
    audit::printTwins(sounds, summary);
    audit::printKits(cases, jobs, summary);
    audit::printDefaultKit(cases, summary);
    audit::printSummary(summary);
    return 0;
}
