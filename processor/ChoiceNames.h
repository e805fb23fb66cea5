#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarvo::host {

// The display texts of a choice parameter's values, in value order; an empty list for
// an id without named values. Built once per id on first use and shared.
const std::vector<std::string>& choiceNames(int32_t id);

} // namespace zarvo::host
