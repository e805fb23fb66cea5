/*
 * Checks the text and shape drawing helpers by their pixels. Each test paints into a transparent
 * image through render() and compares the result with a reference drawing, or reads chosen pixels
 * and sums of alpha. The fitted text is held against plain JUCE text drawn with the font scale it
 * is expected to choose, and the badges are held against palette entries.
 */
#include "ui/Fonts.h"
#include "ui/TextDrawing.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int imageWidth = 400;
constexpr int imageHeight = 40;

// The image starts fully transparent, so any alpha above 0 afterwards is something that paint
// drew. White is just the starting colour, and paint may set another.
juce::Image render(const std::function<void(juce::Graphics&)>& paint)
{
    juce::Image image(juce::Image::ARGB, imageWidth, imageHeight, true);
    juce::Graphics g(image);
    g.setColour(juce::Colours::white);
    paint(g);
    return image;
}

// Compares exactly, with no tolerance, and takes the size from the first image. Both must be
// equally large, as all images from render() are.
bool samePixels(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

// The right edge of everything drawn, or -1 for an empty image.
int inkRight(const juce::Image& image)
{
    for (int x = image.getWidth() - 1; x >= 0; --x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y).getAlpha() > 0)
                return x;
    return -1;
}

const juce::String sample = "HIGH-PASS 24 DB WITH HIGH CUT";

} // namespace

TEST(TextDrawing, FittedTextSqueezesToEightyPercentBeforeItCuts)
{
    const auto font = ui::textFont(16.0f, false, 0.045f);
    const float w = font.getStringWidthFloat(sample);
    // Guards the widths derived from w below, which would prove nothing if the font measured the
    // text as next to nothing.
    ASSERT_GT(w, 100.0f);
    const auto left = juce::Justification::centredLeft;
    auto fitted = [&](float width) {
        return render([&](juce::Graphics& g) {
            ui::drawFittedText(g, sample, {10.0f, 0.0f, width, 40.0f}, font, left);
        });
    };
    auto plain = [&](const juce::Font& f, bool ellipsis, float width) {
        return render([&](juce::Graphics& g) {
            g.setFont(f);
            g.drawText(sample, juce::Rectangle<float>(10.0f, 0.0f, width, 40.0f), left, ellipsis);
        });
    };
    // The reference for uncut text: 380 pixels from x 10 stay within the 400 pixel image.
    const auto natural = plain(font, false, 380.0f);

    // Half a pixel too wide still draws the whole text at its own width.
    EXPECT_TRUE(samePixels(fitted(w - 0.5f), natural));

    // Needing 90 %: squeezed to exactly the area, nothing cut.
    const float tight = 0.9f * w;
    // If w were 200, the area would be 180 and the scale 180 / 200 = 0.9, above the limit of 0.8,
    // so no letters are lost.
    const auto squeezed = fitted(tight);
    EXPECT_FALSE(samePixels(squeezed, natural));
    EXPECT_TRUE(samePixels(squeezed, plain(font.withHorizontalScale(tight / w), false, 380.0f)));
    // 10 is the left edge of the area; the extra pixel allows for a soft edge.
    EXPECT_LE(inkRight(squeezed), 10 + static_cast<int>(tight) + 1);

    // Needing 70 %: squeezed to 80 % only, then cut with an ellipsis inside the area.
    const float narrow = 0.7f * w;
    // If w were 200, the area would be 140, but the text at 80 % still needs 160, so it has to be
    // cut.
    const auto cut = fitted(narrow);
    const auto at80 = font.withHorizontalScale(0.8f);
    EXPECT_TRUE(samePixels(cut, plain(at80, true, narrow)));
    // Shows that the ellipsis really is drawn: without this, a text that happened to fit would
    // pass the check above.
    EXPECT_FALSE(samePixels(cut, plain(at80, false, narrow)));
    EXPECT_LE(inkRight(cut), 10 + static_cast<int>(narrow) + 1);
}

TEST(TextDrawing, SeparatorDotIsOneMiddleDot)
{
    // The character takes two bytes in UTF-8, so a literal decoded as single bytes would have
    // length 2.
    ASSERT_EQ(ui::separatorDot.length(), 1);
    EXPECT_EQ(ui::separatorDot[0], static_cast<juce::juce_wchar>(0x00B7));
}

TEST(TextDrawing, BackwardChevronMirrorsTheForwardOne)
{
    auto chevron = [](bool forward) {
        return render([&](juce::Graphics& g) { ui::drawChevron(g, {0.0f, 0.0f, 40.0f, 24.0f}, forward, juce::Colours::white); });
    };
    const auto forward = chevron(true);
    const auto backward = chevron(false);
    // The chevron sits in the 24 x 24 square centred in the 40 x 24 area (x 8..32), and the
    // backward one is its mirror image about x 20 (the rasteriser's edges differ slightly).
    int inkedRows = 0;
    for (int y = 0; y < 24; ++y) {
        // The sums weigh the ink of a row by its alpha, and moment / sum gives the centre of that
        // ink. Comparing centres allows for small differences at the edges that an exact pixel
        // comparison would reject.
        double sumF = 0, sumB = 0, momentF = 0, momentB = 0;
        for (int x = 0; x < 40; ++x) {
            const double a = forward.getPixelAt(x, y).getAlpha();
            const double b = backward.getPixelAt(x, y).getAlpha();
            sumF += a;
            sumB += b;
            momentF += a * (x + 0.5);
            momentB += b * (x + 0.5);
            if (a > 0) {
                EXPECT_TRUE(x >= 8 && x < 32) << x;
            }
        }
        // A row without ink has no centre, and the division below would be by zero.
        if (sumF == 0) {
            EXPECT_EQ(sumB, 0) << y;
            continue;
        }
        ++inkedRows;
        EXPECT_NEAR(sumF, sumB, 0.05 * sumF) << y;
        // Mirroring about x 20 turns x into 40 - x: a forward centre at 24 needs a backward one at
        // 16.
        EXPECT_NEAR(momentF / sumF, 40.0 - momentB / sumB, 0.25) << y;
    }
    // Without this, two empty pictures would pass the whole loop.
    EXPECT_GE(inkedRows, 18);
    // Forward points right: the tip column (x0 + 9u = 26) is inked at mid-height, the open side is not.
    EXPECT_GT(forward.getPixelAt(26, 12).getAlpha(), 128);
    EXPECT_EQ(forward.getPixelAt(14, 12).getAlpha(), 0);
}

TEST(TextDrawing, BadgesFillOrOutlineInThePalette)
{
    // The theme is a global setting, so the last line sets it to red for whatever runs next. The
    // checks between are expectations rather than assertions, so that line is reached even when
    // one fails.
    ui::theme::set(ui::theme::black);
    const auto& colours = ui::theme::colours();
    const juce::Rectangle<float> area(10.0f, 5.0f, ui::badgeWidth("NEW"), 20.0f);
    // With no text, the padding alone remains.
    EXPECT_FLOAT_EQ(ui::badgeWidth(""), 12.0f);
    EXPECT_GT(ui::badgeWidth("NEW"), ui::badgeWidth("N") + 5.0f);

    const auto filled = render([&](juce::Graphics& g) { ui::drawBadge(g, area, "NEW", colours[0], true, 23); });
    // Two pixels in from the corner, clear of the outline and the letters, so it shows the fill.
    // The outlined badge must be transparent at this same point.
    EXPECT_EQ(filled.getPixelAt(12, 7), colours[23]);
    const auto outlined = render([&](juce::Graphics& g) { ui::drawBadge(g, area, "NEW", colours[0], false, 23); });
    // The left edge at mid-height, away from the corners. The outline comes from palette entry 2,
    // not from the fill entry 23 passed in.
    EXPECT_EQ(outlined.getPixelAt(10, 15), colours[2]);
    EXPECT_EQ(outlined.getPixelAt(12, 7).getAlpha(), 0);
    EXPECT_GT(inkRight(outlined), 10);
    ui::theme::set(ui::theme::red);
}
