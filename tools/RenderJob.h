#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarvo::tools {

// A hit at a time in seconds: a channel trigger, or a MIDI note-on (channel -1)
// that the engine's note mapping routes.
struct RenderEvent {
    double time = 0.0;
    int32_t channel = -1;    // 0..5, or -1 for a MIDI note
    int32_t note = 0;        // MIDI note 0..127 (MIDI notes only)
    int32_t velocity = 100;  // 1..127
    int32_t midiChannel = 0; // 1..16 for MIDI notes, 0 for triggers
};

struct ParamSetting {
    int32_t channel; // 0..5
    int32_t id;      // parameter id
    int32_t value;   // within the parameter's range
};

struct RouteSetting {
    int32_t channel; // 0..5
    int32_t bus;     // 0 = main, 1..6 = aux
};

// Everything one offline render needs; the defaults render the default kit.
struct RenderJob {
    std::string outputPath = "zarvo_demo.wav";
    double hostRate = 48000.0;
    bool allOutputs = false; // false: the main pair only
    double length = 0.0;     // seconds; 0 = until the tail of the last event has rung out
    int32_t masterLevel = 127;
    double tempo = 0.0;      // host tempo in BPM for synced echoes; 0 = none
    std::vector<ParamSetting> params;
    std::vector<RouteSetting> routes;
    std::vector<RenderEvent> events; // empty: the demo pattern
};

struct ParsedArguments {
    bool ok = false;
    bool help = false;   // --help: print the usage and stop
    std::string error;   // why parsing failed
    RenderJob job;
};

// Parses the command line (without the program name). Never throws.
ParsedArguments parseRenderArguments(const std::vector<std::string>& args);

std::string renderUsage(const std::string& program);

} // namespace zarvo::tools
