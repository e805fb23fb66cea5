/*
 * Turns command-line arguments into a RenderJob. parseRenderArguments walks the options from left
 * to right and hands each with its value to parseOption, which either sets a single field or
 * passes compound values to a parser that splits them and appends to the job's lists. The parsers
 * check ranges and leave a message in `error`, and the first failure ends the walk. Channels are
 * counted from 1 in the text and from 0 in the job.
 */
#include "tools/RenderJob.h"

#include "engine/ParamInfo.h"

#include <charconv>
#include <cmath>

namespace zarvo::tools {
namespace {

constexpr double maxLength = 600.0; // seconds

// Succeeds only if the whole text is a number within low..high, both included: "12x", " 12" and an
// empty text are refused. `out` is written only on success, so a default in it survives a failure.
bool parseInt(const std::string& text, int32_t low, int32_t high, int32_t& out)
{
    int32_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || v < low || v > high)
        return false;
    out = v;
    return true;
}

bool parseReal(const std::string& text, double low, double high, double& out)
{
    double v = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars also reads "inf" and "nan". A NaN would pass both range comparisons, since each
    // is false for it, so it needs the isfinite test.
    if (ec != std::errc() || ptr != end || !std::isfinite(v) || v < low || v > high)
        return false;
    out = v;
    return true;
}

// Gives one part more than there are separators, and keeps empty ones: "1:" gives "1" and "", and
// an empty text gives one empty part. Callers can thus read part 0 without a check, and the number
// parsers refuse the empty parts.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// A parameter by its key ("tone_pitch") or its id ("25").
bool parseParamId(const std::string& text, int32_t& id)
{
    for (const auto& row : paramInfos) {
        if (row.key == text) {
            id = row.id;
            return true;
        }
    }
    // The range check matters to parseSet, which looks up the parameter's row with this id.
    return parseInt(text, 0, numParams - 1, id);
}

// CH:KEY=VALUE
bool parseSet(const std::string& text, RenderJob& job, std::string& error)
{
    const auto colon = split(text, ':');
    // "2:tone_pitch=0" gives "2" and "tone_pitch=0", then "tone_pitch" and "0". With a wrong
    // number of colons the list stays empty and fails the size test below.
    const auto equals = colon.size() == 2 ? split(colon[1], '=') : std::vector<std::string>{};
    ParamSetting s{};
    if (equals.size() != 2 || !parseInt(colon[0], 1, 6, s.channel)) {
        error = "--set wants CHANNEL:PARAMETER=VALUE with a channel 1..6, got \"" + text + "\"";
        return false;
    }
    if (!parseParamId(equals[0], s.id)) {
        error = "unknown parameter \"" + equals[0] + "\"";
        return false;
    }
    // The upper limit differs by parameter, so the value can be checked only once the id is known.
    const int32_t maximum = paramInfo(s.id).maximum;
    if (!parseInt(equals[1], 0, maximum, s.value)) {
        error = std::string(paramInfo(s.id).key) + " takes a whole number 0.." + std::to_string(maximum) + ", got \"" +
                equals[1] + "\"";
        return false;
    }
    s.channel -= 1;
    job.params.push_back(s);
    return true;
}

// TIME:CHANNEL[:VELOCITY]
bool parseHit(const std::string& text, RenderJob& job, std::string& error)
{
    const auto f = split(text, ':');
    RenderEvent e;
    // The count is tested first, so f[0] and f[1] exist when they are read. "0.5:3" is a hit at
    // 0.5 s on channel index 2, and without a third part the velocity keeps RenderEvent's default.
    if (f.size() < 2 || f.size() > 3 || !parseReal(f[0], 0.0, maxLength, e.time) ||
        !parseInt(f[1], 1, 6, e.channel) || (f.size() == 3 && !parseInt(f[2], 1, 127, e.velocity))) {
        error = "--hit wants SECONDS:CHANNEL[:VELOCITY] (channel 1..6, velocity 1..127), got \"" + text + "\"";
        return false;
    }
    e.channel -= 1;
    job.events.push_back(e);
    return true;
}

// TIME:NOTE[:VELOCITY[:MIDICHANNEL]]
bool parseNote(const std::string& text, RenderJob& job, std::string& error)
{
    const auto f = split(text, ':');
    RenderEvent e;
    // Set before parsing, so it holds unless a fourth part replaces it. The drum channel is not
    // touched here: HostRenderer plays an event with a negative channel as a note and others as
    // channel triggers.
    e.midiChannel = 1;
    if (f.size() < 2 || f.size() > 4 || !parseReal(f[0], 0.0, maxLength, e.time) ||
        !parseInt(f[1], 0, 127, e.note) || (f.size() >= 3 && !parseInt(f[2], 1, 127, e.velocity)) ||
        (f.size() == 4 && !parseInt(f[3], 1, 16, e.midiChannel))) {
        error = "--note wants SECONDS:NOTE[:VELOCITY[:MIDI CHANNEL]] (note 0..127, velocity 1..127, MIDI channel "
                "1..16), got \"" + text + "\"";
        return false;
    }
    job.events.push_back(e);
    return true;
}

// CHANNEL:BUS
bool parseRoute(const std::string& text, RenderJob& job, std::string& error)
{
    const auto f = split(text, ':');
    RouteSetting r{};
    if (f.size() != 2 || !parseInt(f[0], 1, 6, r.channel) || !parseInt(f[1], 0, 6, r.bus)) {
        error = "--route wants CHANNEL:BUS (channel 1..6, bus 0 = main or 1..6 = aux), got \"" + text + "\"";
        return false;
    }
    // Only the channel shifts to count from 0. The bus keeps its number because 0 already means
    // main: "3:0" becomes channel 2, bus 0.
    r.channel -= 1;
    job.routes.push_back(r);
    return true;
}

// Asked before the value is fetched, so a mistyped last option is reported as unknown and not as
// lacking a value. An option added to parseOption must be added here too, or it is refused before
// it gets there.
bool isKnownOption(const std::string& option)
{
    for (const char* known : {"-o", "--out", "--rate", "--outputs", "--length", "--master", "--tempo", "--set", "--hit",
                              "--note", "--route"})
        if (option == known)
            return true;
    return false;
}

// --set, --hit, --note and --route append, so they can be repeated and keep their order. The
// others overwrite their field, so the last one given wins.
bool parseOption(const std::string& option, const std::string& value, RenderJob& job, std::string& error)
{
    if (option == "--set")
        return parseSet(value, job, error);
    if (option == "--hit")
        return parseHit(value, job, error);
    if (option == "--note")
        return parseNote(value, job, error);
    if (option == "--route")
        return parseRoute(value, job, error);
    bool ok = true;
    if (option == "-o" || option == "--out") {
        ok = !value.empty();
        job.outputPath = value;
    } else if (option == "--rate") {
        ok = parseReal(value, 8000.0, 768000.0, job.hostRate);
    } else if (option == "--outputs") {
        ok = value == "main" || value == "all";
        job.allOutputs = value == "all";
    } else if (option == "--length") {
        // The lower bound keeps a given length above 0, since renderToFile takes 0 or less to mean
        // "until the tail is quiet".
        ok = parseReal(value, 0.001, maxLength, job.length);
    } else if (option == "--master") {
        ok = parseInt(value, 0, 127, job.masterLevel);
    } else if (option == "--tempo") {
        // Likewise at least 1, because a tempo of 0 or less is not passed to the engine.
        ok = parseReal(value, 1.0, 999.0, job.tempo);
    } else {
        error = "unknown option \"" + option + "\"";
        return false;
    }
    if (!ok)
        error = "bad value \"" + value + "\" for " + option;
    return ok;
}

} // namespace

ParsedArguments parseRenderArguments(const std::vector<std::string>& args)
{
    ParsedArguments result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Help ends the parsing at once with success, whatever follows it; an error in an earlier
        // argument is still returned first.
        if (option == "-h" || option == "--help") {
            result.help = true;
            result.ok = true;
            return result;
        }
        if (!option.starts_with("-")) {
            result.error = "unexpected argument \"" + option + "\"";
            return result;
        }
        if (!isKnownOption(option)) {
            result.error = "unknown option \"" + option + "\"";
            return result;
        }
        if (i + 1 >= args.size()) {
            result.error = "missing value after " + option;
            return result;
        }
        // Stepping over the value here means it is never tested as an option, so "--out -kick.wav"
        // takes "-kick.wav" as the file name.
        if (!parseOption(option, args[++i], result.job, result.error))
            return result;
    }
    result.ok = true;
    return result;
}

// The ranges and defaults in this text are written out by hand, so a changed limit in the parsers
// has to be changed here as well.
std::string renderUsage(const std::string& program)
{
    return "usage: " + program + " [options]\n"
           "Renders the drum engine offline to an audio file. Without --hit or --note it plays a\n"
           "short demo pattern. Channels and aux buses count from 1; times are in seconds.\n"
           "  -o, --out FILE            output file (default zarvo_demo.wav); its extension picks the\n"
           "                            format: .wav 24-bit, .f32.wav 32-bit float, .flac 24-bit FLAC\n"
           "  --rate HZ                 sample rate 8000..768000 (default 48000)\n"
           "  --outputs main|all        the main pair, or all 14 outputs (main, aux 1..6) (default main)\n"
           "  --length SECONDS          length (default: last hit plus its ring-out)\n"
           "  --set CH:PARAM=VALUE      set a sound parameter by key (tone_pitch) or id (25)\n"
           "  --route CH:BUS            send a channel to bus 0 (main) or an aux bus 1..6\n"
           "  --hit SECONDS:CH[:VEL]    trigger a channel (velocity 1..127, default 100)\n"
           "  --note SECONDS:NOTE[:VEL[:MIDICH]]  MIDI note-on (default velocity 100, MIDI channel 1)\n"
           "  --master LEVEL            master level 0..127 (default 127)\n"
           "  --tempo BPM               host tempo for synced echoes (default: none, the kit's echo tempo)\n"
           "  -h, --help                this text\n";
}

} // namespace zarvo::tools
