#pragma once

#include "FactoryContent.h"


namespace zarvo::factory {

// The kit-wide settings of a kit whose voices are drawn: pans seen from the drummer's seat
// in every kit (hats and the high tom on the left, the toms falling to the right, crashes
// left and rides right), open and closed hats choking each other, and channel names made
// unique.
void applyKitRules(FactoryKit& kit);

// Lowers the levels of the channels of each channel set a drummer plays (a kick with each
// other channel; kick, snare or clap, and hat or cymbal) that would peak above the library's
// ceiling at the host output, hit at velocity 127 at any of the measured moments, each by
// as much as the set is over (half that for hats, shakers and cymbals). A sound played in
// several places (a preset in kits, a channel shared by kit variants) keeps one level
// everywhere: it comes down as far as the loudest of its kits needs. Channels whose every
// value is given stay as they are.
void fitKitPeaks(FactoryContent& content, unsigned threads);

} // namespace zarvo::factory
