#pragma once

#include <vector>

namespace zarvo::analysis {

// The spread of one measure over a role's sounds.
struct Spread {
    double median = 0;
    double low = 0;  // 5th percentile
    double high = 0; // 95th percentile
};

// Percentiles interpolate between the sorted values; no values give zeros.
Spread spreadOf(std::vector<double> values);

} // namespace zarvo::analysis
