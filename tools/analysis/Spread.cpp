/*
 * Sorts a copy of the values once and reads three interpolated percentiles from it.
 */
#include "tools/analysis/Spread.h"

#include <algorithm>
#include <cmath>

namespace zarvo::analysis {

namespace {

double percentile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0.0;
    // The position may fall between two values: for 10, 20, 30, 40 the median lies at 1.5 and
    // gives 25, the 95th percentile at 2.85 and gives 38.5.
    const double at = p * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

} // namespace

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {percentile(values, 0.5), percentile(values, 0.05), percentile(values, 0.95)};
}

} // namespace zarvo::analysis
