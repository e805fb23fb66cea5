#pragma once

#include <juce_core/juce_core.h>

namespace zarvo {

// The text of a JSON value: a string as it stands, a number or boolean converted,
// nothing for null, objects and arrays (JUCE would give an object's address).
// JUCE writes a character beyond U+FFFF as two \u escapes but reads them back as two
// separate halves: here the halves are joined again, and a lone half is dropped, so
// a name with such a character survives a write and a read unchanged.
juce::String jsonText(const juce::var& value);

} // namespace zarvo
