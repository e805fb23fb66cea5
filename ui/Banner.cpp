/*
 * Turns the embedded picture into an alpha mask once, keeps one scaled copy of it and paints that
 * copy in a theme colour. drawBanner asks targetWidth for a width in physical pixels and
 * scaledMask for the mask at that width. scaledMask returns a reference to its single cache slot,
 * so a later call with another width changes the image behind it. A missing or unreadable picture
 * travels through as an invalid image, and drawBanner then returns early.
 */
#include "ui/Banner.h"

#include "ui/Theme.h"

#include <BinaryData.h>

#include <algorithm>

namespace ui {
namespace banner {
namespace {

// The artwork's red and the squared length of the line from it to white.
constexpr int red = 185;
constexpr int green = 3;
constexpr int blue = 26;
constexpr int lineLength2 = (255 - red) * (255 - red) + (255 - green) * (255 - green) + (255 - blue) * (255 - blue);

// Projects the colour onto the line from red to white: the dot product with that line, divided by
// its squared length, is the fraction covered. The artwork's red gives 0, white 255 and (220, 129,
// 140), about halfway, 127. Black lies behind the red end, comes out negative and is clamped to 0.
juce::uint8 alphaOf(int r, int g, int b)
{
    const int along = (r - red) * (255 - red) + (g - green) * (255 - green) + (b - blue) * (255 - blue);
    return static_cast<juce::uint8>(std::clamp(juce::roundToInt(along * 255.0 / lineLength2), 0, 255));
}

// A colour component of a premultiplied pixel, back at full strength.
int unpremultiplied(int component, int alpha)
{
    // Alpha 0 would divide by zero. With alpha 128, a stored 64 comes back as 127.
    return alpha == 0 ? 0 : std::min(255, component * 255 / alpha);
}

juce::Image loadMask()
{
    int size = 0;
    const char* data = BinaryData::getNamedResource("banner_png", size);
    if (data == nullptr)
        return {};
    return maskFromPicture(juce::ImageFileFormat::loadFrom(data, static_cast<size_t>(size)));
}

} // namespace

juce::Image maskFromPicture(const juce::Image& picture)
{
    if (!picture.isValid())
        return {};
    const int w = picture.getWidth();
    const int h = picture.getHeight();
    // Not cleared on creation, because the loops below write each pixel.
    juce::Image result(juce::Image::SingleChannel, w, h, false);
    const juce::Image::BitmapData source(picture, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target(result, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const juce::uint8* p = source.getPixelPointer(x, y);
            juce::uint8 alpha = 0;
            switch (picture.getFormat()) {
            case juce::Image::RGB: {
                const auto* rgb = reinterpret_cast<const juce::PixelRGB*>(p);
                alpha = alphaOf(rgb->getRed(), rgb->getGreen(), rgb->getBlue());
                break;
            }
            case juce::Image::ARGB: {
                const auto* argb = reinterpret_cast<const juce::PixelARGB*>(p);
                const int a = argb->getAlpha();
                // JUCE stores ARGB premultiplied, so a half-transparent white would look grey to
                // alphaOf without this step. A fully transparent pixel counts as black and gets
                // alpha 0.
                alpha = alphaOf(unpremultiplied(argb->getRed(), a), unpremultiplied(argb->getGreen(), a),
                                unpremultiplied(argb->getBlue(), a));
                break;
            }
            case juce::Image::SingleChannel:
            case juce::Image::UnknownFormat:
            default:
                // A single byte stands for all three components, so it is read as a grey.
                alpha = alphaOf(*p, *p, *p);
                break;
            }
            *target.getPixelPointer(x, y) = alpha;
        }
    }
    return result;
}

const juce::Image& mask()
{
    // Loaded on the first call; a failed load is kept too and not tried again.
    static const juce::Image full = loadMask();
    return full;
}

int targetWidth(float areaWidth, float scale)
{
    const int maskWidth = mask().isValid() ? mask().getWidth() : 16;
    // The inner max keeps the upper bound from falling below 16, since clamp needs its bounds in
    // order.
    return std::clamp(juce::roundToInt(areaWidth * scale), 16, std::max(16, maskWidth));
}

const juce::Image& scaledMask(int width)
{
    static juce::Image cached;
    const auto& full = mask();
    width = std::max(width, 1);
    // Without a mask the cache was never filled, so this returns an invalid image.
    if (!full.isValid() || (cached.isValid() && cached.getWidth() == width))
        return cached;

    // Halving first keeps the final high-quality rescale cheap and sharp.
    juce::Image image = full;
    // Stops while the image is still at least twice the wanted width: for 300 pixels, 1600 is
    // halved to 800 and no further, as 400 would be under 600.
    while (image.getWidth() / 2 >= 2 * width)
        image = image.rescaled(image.getWidth() / 2, image.getHeight() / 2, juce::Graphics::highResamplingQuality);
    // Taken from the full mask's proportions, so rounding in the halving steps does not add up.
    const int height = std::max(1, juce::roundToInt(static_cast<double>(width) * full.getHeight() / full.getWidth()));
    cached = image.rescaled(width, height, juce::Graphics::highResamplingQuality);
    return cached;
}

} // namespace banner

void drawBanner(juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& full = banner::mask();
    if (!full.isValid())
        return;
    const float width = area.getWidth();
    const float height = width * static_cast<float>(full.getHeight()) / static_cast<float>(full.getWidth());
    // The mask is scaled for physical pixels but drawn into an area in logical ones, so it stays
    // sharp on a high-density display.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto& scaled = banner::scaledMask(banner::targetWidth(width, scale));

    const juce::Graphics::ScopedSaveState state(g);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    g.setColour(theme::colours()[1]);
    // The last argument fills the image's alpha with the current colour instead of copying its
    // pixels.
    g.drawImage(scaled, {area.getX(), area.getY(), width, height}, juce::RectanglePlacement::stretchToFit, true);
}

} // namespace ui
