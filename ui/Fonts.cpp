#include "ui/Fonts.h"

#include <BinaryData.h>
#include <juce_events/juce_events.h>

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

// The faces live until JUCE shuts down, not until the process ends: a plug-in module is
// unloaded while the host goes on, and its glyph caches must go with JUCE's own objects.
class Faces : private juce::DeletedAtShutdown {
public:
    Faces()
        : faces {loadFace("MichromaRegular_ttf"), loadFace("BarlowCondensedMedium_ttf"),
                 loadFace("BarlowCondensedSemiBold_ttf")}
    {
    }
    ~Faces() override { clearSingletonInstance(); }

    std::array<juce::Typeface::Ptr, faceCount> faces;

    JUCE_DECLARE_SINGLETON(Faces, false)
};

JUCE_IMPLEMENT_SINGLETON(Faces)

juce::Typeface::Ptr face(Face which) { return Faces::getInstance()->faces[static_cast<size_t>(which)]; }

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
