#include "tools/audit/AuditStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace zarvo::audit {

namespace {

double percentile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0.0;
    const double at = p * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

struct Column {
    const char* name;
    const char* format;
    std::function<double(const analysis::HitMeasures&)> value;
};

} // namespace

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {percentile(values, 0.5), percentile(values, 0.05), percentile(values, 0.95)};
}

std::string spreadTable(const std::string& role, const std::vector<analysis::HitMeasures>& hits)
{
    static const std::vector<Column> columns{
        {"peak dBFS", "%8.1f", [](const auto& h) { return h.peakDb; }},
        {"loudness LUFS", "%8.1f", [](const auto& h) { return h.loudness; }},
        {"decay -60 dB s", "%8.2f", [](const auto& h) { return h.decaySeconds; }},
        {"centroid Hz", "%8.0f", [](const auto& h) { return h.centroidHz; }},
        {"share <150 Hz", "%8.2f", [](const auto& h) { return h.lowShare; }},
        {"share 150-400 Hz", "%8.2f", [](const auto& h) { return h.bodyShare; }},
        {"fundamental Hz", "%8.0f", [](const auto& h) { return h.fundamentalHz; }},
    };
    std::string text = role + " (" + std::to_string(hits.size()) + " sounds)\n";
    for (const auto& column : columns) {
        std::vector<double> values;
        for (const auto& hit : hits)
            values.push_back(column.value(hit));
        const Spread s = spreadOf(values);
        char line[160];
        const std::string format = std::string("  %-18s median ") + column.format + "   5-95 %% " + column.format + " .. "
                                   + column.format + "\n";
        std::snprintf(line, sizeof line, format.c_str(), column.name, s.median, s.low, s.high);
        text += line;
    }
    return text;
}

} // namespace zarvo::audit
