#pragma once

#include <string>
#include <string_view>

namespace zarvo::factory {

// How well each role template (or only `onlyRole`'s, then with every draw listed) keeps its
// role's bounds, flavour by flavour: single draws, rendered and measured, summed up as text.
// For whoever tunes the templates.
std::string surveyTemplates(unsigned threads, int drawsPerTemplate, std::string_view onlyRole = {});

} // namespace zarvo::factory
