/*
 * Copies an imported program into a fresh Kit, whose defaults supply curves and channel names, and
 * clamps the tempo to echo_bpm's range.
 */
#include "content/KitFromProgram.h"

#include <algorithm>

namespace zarvo {

Kit kitFromProgram(const Program& program, const juce::String& name)
{
    static_assert(Program::numChannels == Kit::numChannels);
    Kit kit;
    kit.name = name;
    std::copy(program.channels.begin(), program.channels.end(), kit.channels.begin());
    kit.echoTempo = clampParam(param::echo_bpm, program.channels[0][param::echo_bpm]);
    return kit;
}

} // namespace zarvo
