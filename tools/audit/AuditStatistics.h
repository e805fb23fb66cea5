#pragma once

#include "tools/analysis/HitMeasures.h"

#include <string>
#include <vector>

namespace zarvo::audit {

// The spread of one measure over a role's sounds.
struct Spread {
    double median = 0;
    double low = 0;  // 5th percentile
    double high = 0; // 95th percentile
};

Spread spreadOf(std::vector<double> values);

// One line per measure: the role's medians and 5-95 % ranges.
std::string spreadTable(const std::string& role, const std::vector<analysis::HitMeasures>& hits);

} // namespace zarvo::audit
