/*
 * Checks the banner picture from its source to the screen. The picture becomes a single-channel
 * mask whose alpha says how far a pixel lies from the red background towards white lettering; the
 * mask is scaled to a pixel width, cached, and painted in the theme's foreground colour. The
 * scaled mask and the theme are shared state, so the order of calls inside the last two tests
 * matters.
 */
#include "ui/Banner.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

TEST(Banner, MaskIsTransparentOnTheRedAndOpaqueOnTheLettering)
{
    const auto& mask = ui::banner::mask();
    ASSERT_TRUE(mask.isValid());
    EXPECT_EQ(mask.getWidth(), 4178);
    EXPECT_EQ(mask.getHeight(), 896);
    EXPECT_TRUE(mask.isSingleChannel());
    EXPECT_EQ(mask.getPixelAt(0, 0).getAlpha(), 0);
    EXPECT_EQ(mask.getPixelAt(4177, 895).getAlpha(), 0);
    int opaque = 0;
    // Counts fully opaque pixels along one row. Soft edges do not count, so a mask that is merely
    // grey would fail.
    for (int x = 0; x < mask.getWidth(); ++x)
        opaque += mask.getPixelAt(x, mask.getHeight() / 2).getAlpha() == 255 ? 1 : 0;
    EXPECT_GT(opaque, 200); // the lettering crosses the middle line
}

TEST(Banner, MaskFollowsTheLineFromRedToWhiteInEveryPictureFormat)
{
    struct Case {
        juce::Colour colour;
        int alpha;
    };
    // Alpha is the position on the line from the first colour to the second. Halfway, 185 to 255
    // gives 220 and 3 to 255 gives 129, which makes an alpha of about 128.
    const Case cases[] = {
        {juce::Colour(185, 3, 26), 0},
        {juce::Colour(255, 255, 255), 255},
        {juce::Colour(220, 129, 141), 128}, // half way
        {juce::Colour(0, 0, 0), 0},         // below the red: clamped
    };
    for (const auto& c : cases) {
        juce::Image rgb(juce::Image::RGB, 2, 1, false);
        rgb.setPixelAt(0, 0, c.colour);
        EXPECT_NEAR(ui::banner::maskFromPicture(rgb).getPixelAt(0, 0).getAlpha(), c.alpha, 1) << c.colour.toString();

        // A half-transparent ARGB pixel counts by its colour, not its coverage.
        juce::Image argb(juce::Image::ARGB, 2, 1, true);
        argb.setPixelAt(0, 0, c.colour.withAlpha(static_cast<juce::uint8>(128)));
        // The tolerance is wider than for RGB because ARGB pixels are stored multiplied by their
        // alpha, and at half coverage the colour comes back with rounding errors.
        EXPECT_NEAR(ui::banner::maskFromPicture(argb).getPixelAt(0, 0).getAlpha(), c.alpha, 3) << c.colour.toString();
    }
    juce::Image grey(juce::Image::SingleChannel, 1, 1, false);
    grey.setPixelAt(0, 0, juce::Colour::fromRGBA(0, 0, 0, 255));
    // A single-channel picture keeps its alpha as it is. Judged by colour, this black pixel would
    // have become 0.
    EXPECT_EQ(ui::banner::maskFromPicture(grey).getPixelAt(0, 0).getAlpha(), 255);
    EXPECT_FALSE(ui::banner::maskFromPicture({}).isValid());
}

TEST(Banner, TargetWidthFollowsTheDisplayScaleWithinLimits)
{
    EXPECT_EQ(ui::banner::targetWidth(1440.0f, 2.0f), 2880);
    EXPECT_EQ(ui::banner::targetWidth(220.0f, 1.0f), 220);
    // 3000 * 2 is 6000, more than the picture has, so the width stops at the mask's own 4178. The
    // next case shows the lower limit of 16.
    EXPECT_EQ(ui::banner::targetWidth(3000.0f, 2.0f), 4178);
    EXPECT_EQ(ui::banner::targetWidth(5.0f, 1.0f), 16);
}

TEST(Banner, ScaledMaskIsCachedWhileTheWidthStays)
{
    // A copy keeps the first scaled pixels alive, so a rebuilt image cannot reuse their place.
    const juce::Image first = ui::banner::scaledMask(220);
    EXPECT_EQ(first.getWidth(), 220);
    // The height follows the picture's proportions: 220 * 896 / 4178 is about 47.2.
    EXPECT_EQ(first.getHeight(), 47);
    EXPECT_EQ(ui::banner::scaledMask(220).getPixelData(), first.getPixelData());
    // The cache holds one width at a time, so this request pushes out the mask for 220 and the
    // next call has to build it again.
    EXPECT_EQ(ui::banner::scaledMask(16).getWidth(), 16);
    EXPECT_NE(ui::banner::scaledMask(220).getPixelData(), first.getPixelData());
}

TEST(Banner, DrawsInTheThemeForegroundAtTheAreaWidth)
{
    ui::theme::set(ui::theme::white); // foreground FF111111
    juce::Image image(juce::Image::ARGB, 260, 80, true);
    {
        // The inner block ends the Graphics object before the pixels are read.
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(2.0f));
        ui::drawBanner(g, {10.0f, 5.0f, 110.0f, 5.0f}); // the height is ignored
    }
    EXPECT_EQ(ui::banner::scaledMask(220).getWidth(), 220); // the cache drawBanner left at scale 2

    juce::Rectangle<int> ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt(x, y); c.getAlpha() > 0) {
                ink = ink.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : ink.getUnion({x, y, 1, 1});
                // Just fully opaque pixels are compared, since at the soft edges the stored colour
                // is rounded by the alpha.
                if (c.getAlpha() == 255) {
                    EXPECT_EQ(c.getARGB(), 0xFF111111u);
                }
            }
    // Within (20, 10, 220, 47) in pixels, taller than the given height, wider than half the width.
    EXPECT_GE(ink.getX(), 20);
    EXPECT_LE(ink.getRight(), 240);
    EXPECT_GE(ink.getY(), 10);
    // The top edge at 5 * 2 = 10 plus the 47 rows of the scaled mask gives 57.
    EXPECT_LE(ink.getBottom(), 57);
    // The given height covers 5 * 2 = 10 pixels, so taller ink proves that it was not used to
    // squeeze the banner.
    EXPECT_GT(ink.getHeight(), 10);
    EXPECT_GT(ink.getWidth(), 180);
    // The theme outlives the test, so white would carry over into tests that run later in this
    // process. The checks above do not leave the function when they fail, so this line is still
    // reached.
    ui::theme::set(ui::theme::red);
}
