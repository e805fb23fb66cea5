#pragma once

#include "FactoryContent.h"
#include "SoundLibrary.h"

#include <string>
#include <vector>

namespace zarvo::factory {

// What the shipped documents must hold: counts, categories, fixed names, name rules and the
// library's coverage of every kit channel. Returns one text per problem; empty when all hold.
std::vector<std::string> checkContent(const FactoryContent& content, const std::vector<SoundEntry>& entries);

} // namespace zarvo::factory
