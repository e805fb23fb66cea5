/*
 * Turns one role's measured hits into a text table: a heading with the number of sounds, then a
 * row per measure, each row driven by a column description that pairs a label and number format
 * with a function reading one value from a hit.
 */
#include "tools/audit/AuditStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace zarvo::audit {

namespace {

struct Column {
    const char* name;
    const char* format;
    std::function<double(const analysis::HitMeasures&)> value;
};

} // namespace

std::string spreadTable(const std::string& role, const std::vector<analysis::HitMeasures>& hits)
{
    static const std::vector<Column> columns{
        {"peak dBFS", "%8.1f", [](const auto& h) { return h.peakDb; }},
        {"loudness LUFS", "%8.1f", [](const auto& h) { return h.loudness; }},
        {"decay -60 dB s", "%8.2f", [](const auto& h) { return h.decaySeconds; }},
        {"centroid Hz", "%8.0f", [](const auto& h) { return h.centroidHz; }},
        {"share <150 Hz", "%8.2f", [](const auto& h) { return h.lowShare; }},
        {"share 150-400 Hz", "%8.2f", [](const auto& h) { return h.bodyShare; }},
        {"share 1.5-6 kHz", "%8.2f", [](const auto& h) { return h.presenceShare; }},
        {"fundamental Hz", "%8.0f", [](const auto& h) { return h.fundamentalHz; }},
    };
    std::string text = role + " (" + std::to_string(hits.size()) + " sounds)\n";
    for (const auto& column : columns) {
        std::vector<double> values;
        for (const auto& hit : hits)
            values.push_back(column.value(hit));
        const analysis::Spread s = analysis::spreadOf(values);
        char line[160];
        // The row's format is itself assembled from text, with the column's number format going in
        // three times. The percent sign after 5-95 stays doubled because snprintf reads this
        // string and prints one. The arguments must remain a name and three doubles, in this
        // order.
        const std::string format = std::string("  %-18s median ") + column.format + "   5-95 %% " + column.format + " .. "
                                   + column.format + "\n";
        std::snprintf(line, sizeof line, format.c_str(), column.name, s.median, s.low, s.high);
        text += line;
    }
    return text;
}

} // namespace zarvo::audit
