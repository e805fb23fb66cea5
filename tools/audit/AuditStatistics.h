#pragma once

#include "tools/analysis/HitMeasures.h"
#include "tools/analysis/Spread.h"

#include <string>
#include <vector>

namespace zarvo::audit {

// One line per measure: the role's medians and 5-95 % ranges.
std::string spreadTable(const std::string& role, const std::vector<analysis::HitMeasures>& hits);

} // namespace zarvo::audit
