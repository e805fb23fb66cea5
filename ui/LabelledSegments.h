#pragma once

#include "ui/Segments.h"

namespace ui {

// A segment row with a caption: left-aligned with the caption above, or centred with
// the caption on a line below. Clicks go to the segments.
class LabelledSegments : public juce::Component {
public:
    LabelledSegments(Context& context, int channel, int controlId, std::vector<Segment> segments,
                     juce::String caption, bool leftAligned);

    Segments segments;
    juce::String caption;
    bool leftAligned;
    float captionFontHeight = 12.0f;

    void paint(juce::Graphics& g) override;
    void resized() override;
};

} // namespace ui
