/*
 * Holds the table of limits per role and checks a measured hit against them. The three failure
 * functions build on each other: shapeFailures covers decay and frequency content, soundFailures
 * adds the peak's limits, and boundFailures adds loudness. Each returns readable texts, so an
 * empty list means that the hit passes. renderSeconds draws on the same decay limits, so a render
 * lasts longer than the decay it is checked for.
 */
#include "tools/analysis/RoleBounds.h"

#include <array>
#include <cstdio>

namespace zarvo::analysis {

namespace {

// Loudness targets put kick and snare on top, hats 6-7 dB under them and cymbals and
// percussion between; they leave room for the channel sets a drummer plays to stay under
// full scale.
constexpr std::array<RoleBounds, 13> table{{
    {.role = "KICK", .maxSeconds = 1.5, .loudness = -25, .centroidMax = 400, .lowShareMin = 0.40, .fundamentalMin = 40,
     .fundamentalMax = 120},
    // A snare is its crack over a body: a tom-like one is not.
    {.role = "SNARE", .maxSeconds = 1.0, .loudness = -26, .centroidMin = 1500, .centroidMax = 6000, .bodyShareMin = 0.12,
     .presenceShareMin = 0.10},
    {.role = "CLAP", .maxSeconds = 1.0, .loudness = -29, .centroidMin = 1000, .centroidMax = 3500},
    {.role = "HAT", .maxSeconds = 1.5, .loudness = -32, .centroidMin = 5000},
    {.role = "CYMBAL", .maxSeconds = 5.0, .loudness = -29},
    {.role = "TOM", .maxSeconds = 1.5, .loudness = -28, .fundamentalMin = 60, .fundamentalMax = 400},
    {.role = "RIM", .maxSeconds = 0.5, .loudness = -32},
    {.role = "PERC", .maxSeconds = 1.5, .loudness = -31},
    {.role = "BELL", .maxSeconds = 4.0, .loudness = -30},
    {.role = "ZAP", .maxSeconds = 1.0, .loudness = -29},
    {.role = "SHAKER", .maxSeconds = 0.5, .loudness = -32},
    {.role = "NOISE", .maxSeconds = 2.5, .loudness = -29},
    {.role = "FX", .maxSeconds = 8.0, .loudness = -30},
}};

// The format must take two doubles, value first and bound second; a result beyond 95 characters is
// cut.
std::string text(const char* format, double value, double bound)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, value, bound);
    return buffer;
}

} // namespace

bool hasEcho(const ChannelParams& params)
{
    return params[param::echo_amount] > 0 && params[param::echo_feedback] > 0;
}

double renderSeconds(const RoleBounds& bounds, const ChannelParams& params)
{
    // A kick renders for 2.5 s when dry and 5.5 s with an echo.
    return bounds.maxSeconds + (hasEcho(params) ? echoSeconds : 0.0) + 1.0;
}

const RoleBounds* roleBounds(std::string_view role)
{
    for (const auto& bounds : table)
        if (bounds.role == role)
            return &bounds;
    // A found entry points into the constant table and stays valid for the whole run; callers have
    // to handle null for other names.
    return nullptr;
}

std::vector<std::string> shapeFailures(const RoleBounds& b, const HitMeasures& hit, bool echo)
{
    std::vector<std::string> failures;
    // Each check runs whatever the others found, so one hit can collect several texts. Bounds a
    // role leaves unset keep their defaults of 0 and 1e9, which makes those checks pass for
    // ordinary figures without a case per role.
    const auto check = [&](bool ok, const char* format, double value, double bound) {
        if (!ok)
            failures.push_back(text(format, value, bound));
    };
    const double seconds = b.maxSeconds + (echo ? echoSeconds : 0.0);
    check(hit.decaySeconds <= seconds, "decay %.2f s over %.2f", hit.decaySeconds, seconds);
    check(hit.centroidHz >= b.centroidMin, "centroid %.0f Hz under %.0f", hit.centroidHz, b.centroidMin);
    check(hit.centroidHz <= b.centroidMax, "centroid %.0f Hz over %.0f", hit.centroidHz, b.centroidMax);
    check(hit.lowShare >= b.lowShareMin, "low share %.2f under %.2f", hit.lowShare, b.lowShareMin);
    check(hit.bodyShare >= b.bodyShareMin, "body share %.2f under %.2f", hit.bodyShare, b.bodyShareMin);
    check(hit.presenceShare >= b.presenceShareMin, "1.5-6 kHz share %.2f under %.2f", hit.presenceShare, b.presenceShareMin);
    // A fundamental of 0 fails a kick, whose minimum is 40 Hz, but passes a role that sets no
    // minimum.
    check(hit.fundamentalHz >= b.fundamentalMin, "fundamental %.0f Hz under %.0f", hit.fundamentalHz, b.fundamentalMin);
    check(hit.fundamentalHz <= b.fundamentalMax, "fundamental %.0f Hz over %.0f", hit.fundamentalHz, b.fundamentalMax);
    return failures;
}

std::vector<std::string> soundFailures(const RoleBounds& b, const HitMeasures& hit, bool echo)
{
    auto failures = shapeFailures(b, hit, echo);
    // A peak exactly at the clip limit already fails, while one exactly at the audible limit below
    // passes.
    if (hit.peakDb >= clipDb)
        failures.push_back(text("peak %.2f dBFS clips (%.2f)", hit.peakDb, clipDb));
    if (hit.peakDb < audibleDb)
        failures.push_back(text("peak %.1f dBFS under %.0f", hit.peakDb, audibleDb));
    return failures;
}

std::vector<std::string> boundFailures(const RoleBounds& b, const HitMeasures& hit, bool echo, double tolerance)
{
    auto failures = soundFailures(b, hit, echo);
    // The tolerance counts both ways, ends included: a kick with its target at -25 may lie from
    // -31 to -19 at the library tolerance of 6, and from -27 to -23 at the voiced tolerance of 2.
    if (hit.loudness < b.loudness - tolerance || hit.loudness > b.loudness + tolerance)
        failures.push_back(text("loudness %.1f LUFS off the target %.0f", hit.loudness, b.loudness));
    return failures;
}

} // namespace zarvo::analysis
