#pragma once

#include "FactoryContent.h"


namespace zarvo::factory {

// The kit-wide settings of a kit whose voices are drawn: pans seen from the drummer's seat
// in every kit (hats and the high tom on the left, the toms falling to the right, crashes
// left and rides right), open and closed hats choking each other, and channel names made
// unique.
void applyKitRules(FactoryKit& kit);

// Lowers the levels of each kit whose six channels hit together at velocity 127 would peak
// above -0.2 dBFS, in proportion. A sound played in several places (a preset in kits, a
// channel shared by kit variants) keeps one level everywhere: it comes down as far as the
// loudest of its kits needs. Channels whose every value is given stay as they are.
void fitKitPeaks(FactoryContent& content, unsigned threads);

} // namespace zarvo::factory
