#pragma once

#include "engine/ParamInfo.h"

#include <array>
#include <cstdint>

namespace zarvo {

// One channel's sound: 34 raw steps indexed by parameter id. A new record holds
// the table defaults.
struct ChannelParams {
    std::array<int32_t, numParams> values{};

    ChannelParams()
    {
        for (const auto& row : paramInfos)
            values[static_cast<size_t>(row.id)] = row.defaultValue;
    }

    int32_t& operator[](int32_t id) { return values[static_cast<size_t>(id)]; }
    int32_t operator[](int32_t id) const { return values[static_cast<size_t>(id)]; }

    bool operator==(const ChannelParams&) const = default;
};

} // namespace zarvo
