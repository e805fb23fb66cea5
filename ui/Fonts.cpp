#include "ui/Fonts.h"

#include <BinaryData.h>

#include <array>

namespace ui {
namespace {

// The embedded faces in their creation order. The Barlow faces carry their tabular
// figures in the character map (baked in by tools/fonts/make_fonts.py), because JUCE 7
// applies no OpenType features.
enum Face { michroma, barlowMedium, barlowSemiBold, faceCount };

juce::Typeface::Ptr loadFace(const char* resourceName)
{
    int size = 0;
    if (const char* data = BinaryData::getNamedResource(resourceName, size); data != nullptr && size > 0)
        return juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size));
    return nullptr;
}

juce::Typeface::Ptr face(Face which)
{
    static const std::array<juce::Typeface::Ptr, faceCount> faces {
        loadFace("MichromaRegular_ttf"),
        loadFace("BarlowCondensedMedium_ttf"),
        loadFace("BarlowCondensedSemiBold_ttf"),
    };
    return faces[static_cast<size_t>(which)];
}

juce::Font fontOf(Face which, float height, float kerning)
{
    // Without the face (a broken build) the text still shows, in JUCE's default sans.
    const auto typeface = face(which);
    juce::Font font = typeface != nullptr ? juce::Font(typeface) : juce::Font();
    return font.withHeight(height).withExtraKerningFactor(kerning);
}

} // namespace

juce::Font textFont(float height, bool bold, float kerning)
{
    return fontOf(bold ? barlowSemiBold : barlowMedium, height, kerning);
}

juce::Font displayFont(float height, float kerning)
{
    return fontOf(michroma, height, kerning);
}

} // namespace ui
