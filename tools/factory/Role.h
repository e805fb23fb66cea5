#pragma once

#include <array>
#include <string_view>

namespace zarvo::factory {

// The sound library's roles, in the library's order.
enum class Role { kick, snare, clap, hat, cymbal, tom, rim, perc, bell, zap, shaker, noise, fx };

inline constexpr std::array<std::string_view, 13> roleNames{
    "KICK", "SNARE", "CLAP", "HAT", "CYMBAL", "TOM", "RIM", "PERC", "BELL", "ZAP", "SHAKER", "NOISE", "FX"};

inline std::string_view roleName(Role role) { return roleNames[static_cast<size_t>(role)]; }

// The sound character of a kit category; every voice template reads it.
enum class Flavour { acoustic, electronic, industrial, percussion, effects, tuned, clean, distorted };

} // namespace zarvo::factory
