#pragma once

#include "tools/analysis/Fingerprint.h"
#include "tools/analysis/HitMeasures.h"
#include "tools/library/LibraryCases.h"

#include <string>
#include <vector>

namespace zarvo::audit {

// One library sound (an entry's first source) as rendered and measured.
struct RenderedSound {
    const library::LibraryCase* source = nullptr;
    bool echo = false;
    analysis::HitMeasures hit;
    analysis::Fingerprint print;
};

std::vector<RenderedSound> renderSounds(const library::LibraryCases& cases, unsigned jobs);

// Every library bound with its figure, for the closing summary.
struct Summary {
    struct Line {
        std::string bound;
        std::string figure;
        bool kept = false;
    };
    std::vector<Line> lines;
    void add(std::string bound, std::string figure, bool kept) { lines.push_back({std::move(bound), std::move(figure), kept}); }
};

void printRoles(const FactoryLibrary& library, const std::vector<RenderedSound>& sounds);
void printOutside(const std::vector<RenderedSound>& sounds);
void printSnaresAndHats(const std::vector<RenderedSound>& sounds, Summary& summary);
void printTunedKits(const library::LibraryCases& cases, Summary& summary);
void printTwins(const std::vector<RenderedSound>& sounds, Summary& summary);
void printKits(const library::LibraryCases& cases, unsigned jobs, Summary& summary);
void printDefaultKit(const library::LibraryCases& cases, Summary& summary);
void printSummary(const Summary& summary);

// How far a quarter tone up or down moves each sound's fingerprint, by role, against the
// twin distance.
void printCalibration(const std::vector<RenderedSound>& sounds, unsigned jobs);

} // namespace zarvo::audit
