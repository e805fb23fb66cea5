/*
 * Shows the selected wave as code, name and position, and fills the popup list to choose from.
 * Both take their texts from the same wave functions, so the control and the list agree. Painting
 * measures the code first, then reserves the counter at the right, and the name gets what is left
 * between them.
 */
#include "ui/WaveSelector.h"

#include "engine/ParamInfo.h"
#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

namespace ui {
namespace {

// The list's columns start at these family headers.
bool startsColumn(int wave)
{
    // Asked only where the group name changes, so each number must be the first wave of a group in
    // waveFamilyName; any other would start no column.
    return wave == 9 || wave == 22 || wave == 35;
}

} // namespace

WaveSelector::WaveSelector(Context& ctx, int channelIndex)
    : ParamControl(ctx, channelIndex, zarvo::param::tone_wave)
{
    label = "WAVE";
}

void WaveSelector::fillList(juce::PopupMenu& menu)
{
    const int current = value();
    juce::String family;
    for (int wave = 0; wave <= maxValue(); ++wave) {
        // The name starts out empty, so wave 0 gets a header too.
        if (const auto name = waveFamilyName(wave); name != family) {
            if (startsColumn(wave))
                menu.addColumnBreak();
            menu.addSectionHeader(name);
            family = name;
        }
        // Item ids are the wave plus 1, because a JUCE popup menu reports 0 when nothing was
        // chosen.
        menu.addItem(wave + 1, waveCode(wave) + "   " + waveName(wave), true, wave == current);
    }
}

void WaveSelector::paint(juce::Graphics& g)
{
    if (getParam() == nullptr)
        return;
    const auto& palette = theme::colours();
    g.setColour(palette[1]);
    g.drawRect(getLocalBounds(), 1);

    const int v = value();
    const float stripX = 13.0f;
    const float stripW = juce::jmax(0.0f, static_cast<float>(getWidth()) - 26.0f);
    const float stripH = juce::jmax(0.0f, static_cast<float>(getHeight()));

    const auto code = waveCode(v);
    const auto codeFont = displayFont(22.0f, 0.0f);
    // At least 46 wide, so short codes leave the name at the same place, but never wider than the
    // strip.
    const float codeW = juce::jmin(stripW, juce::jmax(codeFont.getStringWidthFloat(code) + 12.0f, 46.0f));
    drawFittedText(g, code, { stripX, 1.0f, codeW, stripH }, codeFont, juce::Justification::centredLeft);

    const auto counter = "WAVE " + juce::String(v + 1) + " / " + juce::String(maxValue() + 1);
    // A control 200 wide has a strip of 174; a code of 46 and a counter of 90 leave 38 for the
    // name. The cap keeps that remainder from going below 0 in a narrow control.
    const float counterW = juce::jmin(stripW - codeW, 90.0f);
    g.setColour(palette[hover ? 1 : 2]);
    drawFittedText(g, counter, { stripX + stripW - counterW, 2.0f, counterW, stripH }, textFont(12.0f, false, 0.045f),
                   juce::Justification::centredRight);

    g.setColour(palette[1]);
    drawFittedText(g, waveName(v), { stripX + codeW, 1.0f, stripW - codeW - counterW, stripH },
                   textFont(18.0f, true, 0.06f), juce::Justification::centredLeft);
}

} // namespace ui
