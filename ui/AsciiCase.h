#pragma once

#include <juce_core/juce_core.h>

namespace ui {

// Upper case for names shown in capitals: only a..z change. JUCE's toUpperCase follows the
// process locale, and under a Turkish locale 'i' would become a dotted capital I.
juce::String toUpperAscii(const juce::String& text);

} // namespace ui
