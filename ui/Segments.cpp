/*
 * A row of cells over one integer parameter. layoutSegments measures the cells, and its widths
 * then drive the preferred size, the painting and the hit test, so it has to run again after
 * segments or fontHeight change. A click either sets a value directly or opens a list, with
 * clickedSegment telling fillList which range to offer.
 */
#include "ui/Segments.h"

#include "ui/Context.h"
#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/ValueTexts.h"

#include <numeric>

namespace ui {

Segments::Segments(Context& ctx, int channelIndex, int id, std::vector<Segment> cells)
    : ParamControl(ctx, channelIndex, id), segments(std::move(cells))
{
    label = Context::shortLabel(id);
    layoutSegments(18.0f);
}

int Segments::preferredWidth() const
{
    // The 2 pixels are the frame, one on each side: widths of 30 and 40 give 72.
    return static_cast<int>(std::ceil(2.0f + std::accumulate(widths.begin(), widths.end(), 0.0f)));
}

void Segments::layoutSegments(float padding)
{
    cellPadding = padding;
    widths.clear();
    const auto font = textFont(fontHeight, true, 0.045f);
    for (const auto& segment : segments) {
        float widest = font.getStringWidthFloat(segment.label);
        // A selected range cell shows its current value instead of its label, so every value is
        // measured and the row keeps its width as the value changes.
        if (segment.first < segment.last)
            for (int v = segment.first; v <= segment.last; ++v)
                widest = juce::jmax(widest, font.getStringWidthFloat(shortValueText(getControlId(), v, {})));
        widths.push_back(std::ceil(widest) + cellPadding);
    }
}

juce::Rectangle<float> Segments::cellBounds(size_t index) const
{
    const float x = 1.0f + std::accumulate(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(index), 0.0f);
    return { x, 1.0f, widths[index], static_cast<float>(getHeight()) - 2.0f };
}

bool Segments::handleClick(const juce::MouseEvent& e)
{
    const auto at = e.position;
    for (size_t i = 0; i < segments.size(); ++i) {
        const auto cell = cellBounds(i);
        // The right and bottom edges are excluded, so a point on the border of two cells belongs
        // to the right one. The frame's pixels hit no cell.
        if (at.x < cell.getX() || at.x >= cell.getRight() || at.y < cell.getY() || at.y >= cell.getBottom())
            continue;
        const auto& segment = segments[i];
        if (segment.first == segment.last) {
            setValueAsEdit(segment.first);
        } else {
            // Set only while openList runs. Back at -1, a list opened any other way gets the base
            // class's items.
            clickedSegment = static_cast<int>(i);
            openList();
            clickedSegment = -1;
        }
        break;
    }
    return true; // a segment row never opens a text entry
}

void Segments::fillList(juce::PopupMenu& menu)
{
    if (clickedSegment < 0) {
        ParamControl::fillList(menu);
        return;
    }
    const auto& segment = segments[static_cast<size_t>(clickedSegment)];
    const int current = value();
    // Ids are the value plus 1 because a menu result of 0 means nothing was chosen.
    for (int v = segment.first; v <= segment.last; ++v)
        menu.addItem(v + 1, valueDescription(getControlId(), v, paramText(v)), true, v == current);
}

void Segments::paint(juce::Graphics& g)
{
    if (getParam() == nullptr)
        return;
    g.setColour(dimmed(2));
    g.drawRect(juce::Rectangle<int>(0, 0, preferredWidth(), getHeight()), 1);

    const auto font = textFont(fontHeight, true, 0.045f);
    const int v = value();
    for (size_t i = 0; i < segments.size(); ++i) {
        const auto& segment = segments[i];
        const auto cell = cellBounds(i);
        auto text = segment.label;
        // Both ends are inclusive. With a range of 3 to 8 and a value of 5, the cell is filled and
        // shows the short text for 5.
        if (segment.first <= v && v <= segment.last) {
            g.setColour(dimmed(1));
            g.fillRect(cell);
            if (segment.first < segment.last)
                text = shortValueText(getControlId(), v, {});
            g.setColour(silentColour());
        } else {
            g.setColour(dimmed(1));
        }
        drawFittedText(g, text, cell, font, juce::Justification::centred);
    }
}

} // namespace ui
