/*
 * Places a segment row and paints its caption in one of two fixed layouts, chosen by the alignment
 * flag. Both resized() and paint() read that flag, so changing it later needs a new layout as well
 * as a repaint.
 */
#include "ui/LabelledSegments.h"

#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"

namespace ui {

LabelledSegments::LabelledSegments(Context& context, int channel, int controlId, std::vector<Segment> cells,
                                   juce::String text, bool alignLeft)
    : segments(context, channel, controlId, std::move(cells)), caption(std::move(text)), leftAligned(alignLeft)
{
    // The component itself lets clicks through, while its child still receives them.
    setInterceptsMouseClicks(false, true);
    addAndMakeVisible(segments);
}

void LabelledSegments::resized()
{
    const int sw = juce::jmin(getWidth(), segments.preferredWidth());
    if (leftAligned)
        segments.setBounds(0, 18, sw, 24);
    else
        segments.setBounds((getWidth() - sw) / 2, 15, sw, 24);
}

void LabelledSegments::paint(juce::Graphics& g)
{
    g.setColour(theme::colours()[2]);
    const auto w = static_cast<float>(getWidth());
    // Only this layout follows captionFontHeight; at the default 12 the caption ends at 15, 3
    // pixels above the row.
    if (leftAligned)
        drawFittedText(g, caption, { 0.0f, 0.0f, w, captionFontHeight + 3.0f }, textFont(captionFontHeight, false, 0.045f),
                       juce::Justification::centredLeft);
    else
        drawFittedText(g, caption, { 0.0f, 58.0f, w, 15.0f }, textFont(12.0f, false, 0.045f),
                       juce::Justification::centred);
}

} // namespace ui
