#pragma once

#include <string>

namespace zarvo::factory {

// How well each role template keeps its role's bounds, flavour by flavour: single draws,
// rendered and measured, summed up as text. For whoever tunes the templates.
std::string surveyTemplates(unsigned threads, int drawsPerTemplate);

} // namespace zarvo::factory
