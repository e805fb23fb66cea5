#pragma once

#include "ui/ParamControl.h"

#include <vector>

namespace ui {

// One cell of a segment row: a single value (first == last) or the range first..last.
struct Segment {
    juce::String label;
    int first = 0;
    int last = 0;
};

// A row of labelled cells, each selecting one value or standing for a range of values.
// A click on a single-value cell selects it; a click on a range cell lists that range.
class Segments : public ParamControl {
public:
    Segments(Context& context, int channel, int controlId, std::vector<Segment> segments);

    float fontHeight = 13.0f;
    std::vector<Segment> segments;
    // Cell widths, one per segment.
    std::vector<float> widths;
    float cellPadding = 18.0f;

    int preferredWidth() const;
    // Measures every cell: its widest text plus the padding.
    void layoutSegments(float padding);

    bool handleClick(const juce::MouseEvent& e) override;
    void fillList(juce::PopupMenu& menu) override;
    void paint(juce::Graphics& g) override;

private:
    juce::Rectangle<float> cellBounds(size_t index) const;

    // The range cell whose list is being built, -1 otherwise.
    int clickedSegment = -1;
};

} // namespace ui
