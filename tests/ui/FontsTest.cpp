// The embedded faces: every text the editor draws has its glyphs in the face that draws
// it (a missing one would show as an empty box), and the text face's digits are tabular.
#include "content/FactoryLibrary.h"
#include "engine/ParamInfo.h"
#include "processor/ChoiceNames.h"
#include "processor/ValueModel.h"
#include "ui/AsciiCase.h"
#include "ui/Fonts.h"
#include "ui/Theme.h"
#include "ui/ValueTexts.h"

#include <BinaryData.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The characters a face has no glyph for, looked up in its own character map.
class FaceCoverage {
public:
    // Every failure leaves the face null, which loaded() reports; nothing is thrown.
    explicit FaceCoverage(const char* resourceName)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource(resourceName, size);
        if (data == nullptr || FT_Init_FreeType(&library) != 0)
            return;
        // FreeType reads the font from these bytes without copying them, so they must outlive the
        // face. The embedded resource lasts as long as the program.
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data), size, 0, &face) != 0)
            face = nullptr;
    }
    // The face goes first: closing the library also destroys the faces it owns, and a later
    // FT_Done_Face would touch freed memory.
    ~FaceCoverage()
    {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
    bool loaded() const { return face != nullptr; }

    // Needs loaded() to be true. Glyph index 0 is FreeType's answer for a character outside the
    // character map; the set reports each such character once, however many texts use it.
    std::set<juce::juce_wchar> missing(const juce::StringArray& texts) const
    {
        std::set<juce::juce_wchar> result;
        for (const auto& text : texts)
            for (auto p = text.getCharPointer(); !p.isEmpty();)
                if (const auto c = p.getAndAdvance(); FT_Get_Char_Index(face, static_cast<FT_ULong>(c)) == 0)
                    result.insert(c);
        return result;
    }

private:
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// The listed design texts (tools/fonts/design-texts.txt) by section: "text" or "display".
std::map<juce::String, juce::StringArray> designTexts()
{
    // An unreadable file loads as an empty string, which gives an empty map; the test's assertions
    // on the section names then stop it.
    const auto file = juce::File(ZARVO_SOURCE_DIR).getChildFile("tools/fonts/design-texts.txt");
    std::map<juce::String, juce::StringArray> sections;
    // Points into the map. Adding further sections leaves it valid, because std::map does not move
    // its elements. It is null until the first header, so lines before that are dropped.
    juce::StringArray* current = nullptr;
    juce::StringArray lines;
    lines.addLines(file.loadFileAsString());
    for (const auto& line : lines) {
        if (line.isEmpty() || line.startsWith("#"))
            continue;
        // "[text]" has length 6, and substring(1, 5) gives "text". A header that occurs twice
        // continues its earlier section, since operator[] creates only what is absent.
        if (line.startsWith("[") && line.endsWith("]"))
            current = &sections[line.substring(1, line.length() - 1)];
        else if (current != nullptr)
            current->add(line);
    }
    return sections;
}

// Texts made at run time: every value text of every parameter, the helpers' texts, the
// note names and the names of the factory content, as written and in capitals.
juce::StringArray generatedTexts()
{
    juce::StringArray texts;
    for (int32_t id = 0; id < zarvo::param::count; ++id) {
        const auto& info = zarvo::paramInfo(id);
        // The maximum is itself a valid value, so the loop includes it.
        for (int32_t v = 0; v <= info.maximum; ++v) {
            const juce::String parameterText = zarvo::host::valueToText(id, v, {});
            texts.add(parameterText);
            texts.add(ui::shortValueText(id, v, parameterText));
            texts.add(ui::valueDescription(id, v, parameterText));
        }
    }
    // toneParamName takes the wave as well as the id, so every id in the range is asked again for
    // every wave.
    for (int wave = 0; wave < 40; ++wave)
        for (int id = zarvo::param::tone_spectra; id <= zarvo::param::tone_timb_dec; ++id)
            texts.addArray({ui::waveCode(wave), ui::waveName(wave), ui::waveNameAsWritten(wave),
                            ui::waveFamilyName(wave), ui::toneParamName(id, wave)});
    for (int note = 0; note < 128; ++note)
        texts.addArray({ui::noteName(note), ui::levelText(note)});
    for (ui::theme::Id id : {ui::theme::red, ui::theme::black, ui::theme::white})
        texts.add(ui::theme::displayName(id));

    const auto& library = FactoryLibrary::instance();
    for (const auto& bank : library.banks()) {
        texts.add(bank.name);
        for (const auto& entry : bank.kits) {
            texts.addArray({entry.kit.name, entry.category});
            for (const auto& name : entry.kit.channelNames)
                texts.add(name);
        }
    }
    for (const auto& preset : library.presets())
        texts.addArray({preset.name, preset.category, preset.channelName});
    for (const auto& sound : library.sounds())
        texts.addArray({sound.name, sound.label(), sound.role});
    // The count is fixed before the capitals are appended. Testing texts.size() in the loop
    // instead would keep it running for ever, as each pass adds one more text.
    const int count = texts.size();
    for (int i = 0; i < count; ++i)
        texts.add(ui::toUpperAscii(texts[i]));
    return texts;
}

// Writes the characters as code points for the failure message: 0xB7 becomes "U+00b7 ". An empty
// set gives an empty string, which is what the coverage checks compare against.
std::string describe(const std::set<juce::juce_wchar>& characters)
{
    juce::String text;
    for (auto c : characters)
        text << "U+" << juce::String::toHexString(static_cast<int>(c)).paddedLeft('0', 4) << " ";
    return text.toStdString();
}

} // namespace

TEST(Fonts, EveryDrawnTextHasItsGlyphsInItsFace)
{
    const auto listed = designTexts();
    // Asserted rather than expected, because listed.at() further down throws for an absent
    // section.
    ASSERT_GT(listed.count("text"), 0u) << "tools/fonts/design-texts.txt not found";
    ASSERT_GT(listed.count("display"), 0u);
    const auto generated = generatedTexts();
    // Guards against an empty pass: with few or no texts, a coverage check would find nothing
    // missing.
    ASSERT_GT(generated.size(), 1000);

    struct Face {
        const char* resource;
        const char* section;
    };
    // The two weights of the text face share one list of design texts, while the display face has
    // its own. The generated texts must be covered by all three.
    for (const Face face : {Face{"BarlowCondensedMedium_ttf", "text"}, Face{"BarlowCondensedSemiBold_ttf", "text"},
                            Face{"MichromaRegular_ttf", "display"}}) {
        const FaceCoverage coverage(face.resource);
        ASSERT_TRUE(coverage.loaded()) << face.resource;
        EXPECT_EQ(describe(coverage.missing(listed.at(face.section))), "") << face.resource;
        EXPECT_EQ(describe(coverage.missing(generated)), "") << face.resource;
        // The middle dot, U+00B7, spelt as its two UTF-8 bytes. Checking it by itself keeps it
        // covered even if no listed or generated text contains it.
        EXPECT_EQ(describe(coverage.missing({juce::String::fromUTF8("\xc2\xb7")})), "") << face.resource;
    }
    // The check can fail: a character no face has.
    EXPECT_EQ(FaceCoverage("MichromaRegular_ttf").missing({juce::String::charToString(0x2194)}).size(), 1u);
}

TEST(Fonts, TextFaceDigitsAreTabular)
{
    for (bool bold : {false, true}) {
        const auto font = ui::textFont(40.0f, bold, 0.0f);
        const float zero = font.getStringWidthFloat("0");
        // Without this, a font that measured every digit as zero wide would pass the comparisons
        // below.
        EXPECT_GT(zero, 5.0f);
        for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9"})
            EXPECT_FLOAT_EQ(font.getStringWidthFloat(digit), zero) << digit << (bold ? " bold" : "");
        // The two texts differ only in their digits, so equal widths mean that a changing readout
        // does not shift. This also covers digits next to each other and next to the point, which
        // the single digits above do not.
        EXPECT_FLOAT_EQ(font.getStringWidthFloat("-11.9 dB"), font.getStringWidthFloat("-88.0 dB"));
    }
}

TEST(Fonts, FontsUseTheEmbeddedFacesAtTheirSizes)
{
    const auto text = ui::textFont(16.0f, false, 0.045f);
    const auto bold = ui::textFont(16.0f, true, 0.045f);
    const auto display = ui::displayFont(22.0f, 0.01f);
    // The family and style names are compared because a substituted fallback font could still have
    // the requested height and kerning.
    EXPECT_EQ(text.getTypefaceName(), "Barlow Condensed");
    EXPECT_EQ(text.getTypefacePtr()->getStyle(), "Medium");
    EXPECT_EQ(bold.getTypefacePtr()->getStyle(), "SemiBold");
    EXPECT_EQ(display.getTypefaceName(), "Michroma");
    EXPECT_FLOAT_EQ(text.getHeight(), 16.0f);
    EXPECT_FLOAT_EQ(display.getExtraKerningFactor(), 0.01f);
    // Michroma is a wide face, Barlow Condensed a narrow one.
    EXPECT_GT(ui::displayFont(16.0f, 0.0f).getStringWidthFloat("SOUNDS"), 1.5f * text.getStringWidthFloat("SOUNDS"));
}
