#include "tools/DemoPattern.h"

#include <array>
#include <string_view>

namespace zarvo::tools {

std::vector<RenderEvent> demoPattern()
{
    constexpr double sixteenth = 60.0 / 120.0 / 4.0;
    // One row per channel, one letter per sixteenth of a bar: X accent, x normal, - rest.
    // At most one hit per step: the six default channels sound alike, so hits that
    // coincide would add up in phase and clip.
    constexpr std::array<std::string_view, 6> bar{
        "X-------X-----x-",
        "----X-------X---",
        "--x-------x-----",
        "-----------x----",
        "------x---------",
        "-x-------------x",
    };
    std::vector<RenderEvent> events;
    for (int32_t barIndex = 0; barIndex < 2; ++barIndex) {
        for (int32_t step = 0; step < 16; ++step) {
            for (int32_t channel = 0; channel < 6; ++channel) {
                const char c = bar[static_cast<size_t>(channel)][static_cast<size_t>(step)];
                if (c == '-')
                    continue;
                RenderEvent e;
                e.time = (barIndex * 16 + step) * sixteenth;
                e.channel = channel;
                e.velocity = c == 'X' ? 90 : 64;
                events.push_back(e);
            }
        }
    }
    // The fill: the six default notes in rising sixteenths, growing louder.
    for (int32_t i = 0; i < 6; ++i) {
        RenderEvent e;
        e.time = (32 + i) * sixteenth;
        e.note = 36 + i;
        e.velocity = 60 + 8 * i;
        e.midiChannel = 1;
        events.push_back(e);
    }
    return events;
}

} // namespace zarvo::tools
