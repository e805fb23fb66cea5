/*
 * Checks how the readout splits, sizes and shows a parameter's text, and where a channel number
 * lands when drawn. The splitting and sizing tests call static functions and need no component.
 * The others render into an image and look for pixels with alpha, which works because the image
 * starts out transparent.
 */
#include "processor/PluginProcessor.h"
#include "ui/ChannelNumber.h"
#include "ui/Context.h"
#include "ui/Readout.h"
#include "ui/TextDrawing.h"

#include <gtest/gtest.h>

TEST(Readout, SplitsAShortUnitOffTheNumber)
{
    struct Case {
        const char* text;
        const char* number;
        const char* unit;
    };
    // A unit is a short word after the last space. "beats" is too long, "100" is not made of
    // letters, and " ms" has nothing before it, so those stay whole. The front part need not be a
    // number, as "Octave up" shows.
    const Case cases[] = {
        {"120 ms", "120", "ms"},           {"-11.9 dB", "-11.9", "dB"}, {"1.25 kHz", "1.25", "kHz"},
        {"Low-pass 12 dB", "Low-pass 12", "dB"}, {"C3", "C3", ""},      {"12 100", "12 100", ""},
        {"Octave up", "Octave", "up"},    {" ms", " ms", ""},          {"3 beats", "3 beats", ""},
    };
    for (const auto& c : cases) {
        const auto split = ui::Readout::splitUnit(c.text);
        EXPECT_EQ(split.number, c.number) << c.text;
        EXPECT_EQ(split.unit, c.unit) << c.text;
    }
}

TEST(Readout, ValueShrinksToFitButNotBelowTwelve)
{
    const ui::Readout::Split shortValue{"120", "ms"};
    EXPECT_EQ(ui::Readout::fittedSize(shortValue, 400.0f), 34.0f);
    // The result must be the largest fit to within one size step: it fits in 60 pixels, and one
    // size more does not.
    const float narrow = ui::Readout::fittedSize(shortValue, 60.0f);
    EXPECT_LT(narrow, 34.0f);
    EXPECT_LE(ui::Readout::textWidth(shortValue, narrow), 60.0f);
    EXPECT_GT(ui::Readout::textWidth(shortValue, narrow + 1.0f), 60.0f);
    EXPECT_EQ(ui::Readout::fittedSize({"A very long value text indeed", ""}, 20.0f), 12.0f);
    // The unit at half size adds 6 px and its own width.
    EXPECT_GT(ui::Readout::textWidth(shortValue, 30.0f), ui::Readout::textWidth({"120", ""}, 30.0f) + 6.0f);
}

TEST(Readout, ShowsTheLastTouchedParameterNameAndValue)
{
    PluginProcessor processor;
    ui::Context context(processor, nullptr);
    ui::Readout readout(context);
    readout.setSize(204, 90);
    // A null parameter stands for nothing touched yet, leaving the bare caption and no value.
    context.setLastTouched(nullptr, -1, -1);
    EXPECT_EQ(readout.captionText(), "LAST TOUCHED");
    EXPECT_EQ(readout.valueText(), "");

    auto* decay = context.findParam(0, 23); // tone_decay
    ASSERT_NE(decay, nullptr);
    context.setLastTouched(decay, 0, 23);
    EXPECT_EQ(readout.captionText(), "LAST TOUCHED " + ui::separatorDot + " " + decay->getName(128).toUpperCase());
    const auto before = readout.valueText();
    EXPECT_FALSE(before.isEmpty());
    // setLastTouched() is not called again, so the readout must read the parameter afresh to show
    // the new value.
    zarvo::host::setIntValue(decay, 90);
    EXPECT_NE(readout.valueText(), before);
    EXPECT_EQ(readout.valueText(), decay->getText(decay->getValue(), 64));

    // Painting draws the value in the foreground colour below the caption.
    const auto image = readout.createComponentSnapshot(readout.getLocalBounds());
    bool inked = false;
    for (int y = 40; y < 80 && !inked; ++y)
        for (int x = 0; x < 100 && !inked; ++x)
            inked = image.getPixelAt(x, y).getAlpha() > 0;
    EXPECT_TRUE(inked);
}

TEST(ChannelNumber, DrawsFromItsBaselineInTheGivenColour)
{
    juce::Image image(juce::Image::ARGB, 200, 140, true);
    {
        juce::Graphics g(image);
        ui::drawChannelNumber(g, "3", 24.0f, 124.0f, 120.0f, juce::Colours::white);
    }
    int top = -1, bottom = -1, left = -1;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.getPixelAt(x, y).getAlpha() > 128) {
                // Rows are scanned downwards, so the first hit is the top and the latest hit the
                // bottom; left needs a minimum across rows.
                top = top < 0 ? y : top;
                bottom = y;
                left = left < 0 ? x : std::min(left, x);
            }
    // With nothing drawn, bottom would stay -1 and pass the baseline check below, so this comes
    // first.
    ASSERT_GE(top, 0);
    // The baseline is at 124, and one further pixel is allowed for smoothing.
    EXPECT_LE(bottom, 125); // nothing below the baseline for a digit
    EXPECT_GT(bottom, 115);
    EXPECT_GE(left, 24);
    EXPECT_LT(left, 40);
}
