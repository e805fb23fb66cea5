#pragma once

#include "engine/ParamInfo.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zarvo::host {

// Ids of the host-parameter rows that are not channel sound parameters (those use
// their ParamInfo id 0..33).
namespace row {
enum : int32_t {
    mute = 100,
    solo = 101,
    master_level = 102,
    noise_independent = 103,
    echo_sync = 104,
    echo_tempo = 105,
    echo_division = 106,
};
} // namespace row

// One host parameter as the host and the controls see it.
struct ParamDef {
    int32_t id;
    int32_t number;            // external parameter number; nothing depends on it
    std::string_view key;      // a global's parameter ID, a channel parameter's ID suffix
    std::string_view name;     // display name
    std::string_view shortLabel; // upper-case label on controls
    int32_t maximum;           // the minimum is always 0
    int32_t defaultValue;
    bool isChoice;             // values are named by choiceNames(id)
};

inline constexpr int numGlobalParamDefs = 5;
inline constexpr int numChannelParamDefs = 35;

// The global rows, in host order.
extern const std::array<ParamDef, numGlobalParamDefs> globalParamDefs;

// The channel rows in display order: the 33 sound parameters (echo_bpm has none),
// then mute and solo. Built once on first use.
const std::array<ParamDef, numChannelParamDefs>& channelParamDefs();

// A sound row: id, number, key, maximum and default come from the ParamInfo row.
ParamDef makeParamDef(int32_t paramId, std::string_view name, std::string_view shortLabel, bool isChoice);

} // namespace zarvo::host
