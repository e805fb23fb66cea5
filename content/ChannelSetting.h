#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The per-channel settings that live outside the host parameters. The value indexes
// the processor's settings table and `channelSettingBounds`; the names are also the
// attribute names in the host state.
enum class ChannelSetting : int32_t {
    midiNote = 0,
    velocityCurve,
    chromatic,
    chromaticChannel,
    output, // 0 = "Main", n = aux bus "Out n"
};

inline constexpr int numChannelSettings = 5;

struct ChannelSettingBounds {
    int32_t minimum;
    int32_t maximum;
};

inline constexpr std::array<ChannelSettingBounds, numChannelSettings> channelSettingBounds { {
    { 0, 127 },
    { 0, 5 },
    { 0, 1 },
    { 1, 16 },
    { 0, 6 },
} };

// The global MIDI input channel (0 = any) is not a ChannelSetting kind.
inline constexpr ChannelSettingBounds midiChannelBounds { 0, 16 };

inline constexpr const ChannelSettingBounds& boundsOf(ChannelSetting setting)
{
    return channelSettingBounds[static_cast<size_t>(setting)];
}

// The setting's value for a new processor; channel is 0-based.
inline constexpr int32_t channelSettingDefault(ChannelSetting setting, int channel)
{
    switch (setting) {
    case ChannelSetting::midiNote: return 36 + channel;
    case ChannelSetting::chromaticChannel: return channel + 1;
    default: return 0;
    }
}

inline constexpr const char* channelSettingName(ChannelSetting setting)
{
    constexpr const char* names[numChannelSettings] {
        "midiNote", "velocityCurve", "chromatic", "chromaticChannel", "output"
    };
    return names[static_cast<size_t>(setting)];
}
