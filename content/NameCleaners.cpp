#include "content/NameCleaners.h"

#include "content/Kit.h"

#include <string_view>
#include <vector>

namespace zarvo {
namespace {

constexpr size_t maxKitNameLength = 24;
constexpr size_t maxChannelNameLength = 16;

// Names work on code points. White space and case are decided here, not by the C
// library, so the result does not depend on the process locale (a Turkish locale
// would otherwise upper-case 'i' to a dotted capital that the kit-name set drops).
using CodePoints = std::vector<juce::juce_wchar>;

CodePoints toCodePoints(const juce::String& text)
{
    CodePoints points;
    for (auto p = text.getCharPointer(); !p.isEmpty();)
        points.push_back(p.getAndAdvance());
    return points;
}

juce::String fromCodePoints(const CodePoints& points)
{
    juce::String text;
    text.preallocateBytes(points.size() * 4);
    for (const auto c : points)
        text += c;
    return text;
}

// The Unicode White_Space property.
bool isWhiteSpace(juce::juce_wchar c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F
        || c == 0x205F || c == 0x3000;
}

void trimEnd(CodePoints& points)
{
    while (!points.empty() && isWhiteSpace(points.back()))
        points.pop_back();
}

void trim(CodePoints& points)
{
    trimEnd(points);
    size_t start = 0;
    while (start < points.size() && isWhiteSpace(points[start]))
        ++start;
    points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(start));
}

// Upper case as far as it matters for the kit-name set: every other character that
// has an upper-case form maps outside the set and is dropped either way.
juce::juce_wchar toUpperForKitName(juce::juce_wchar c)
{
    if (c >= 'a' && c <= 'z')
        return c - ('a' - 'A');
    if (c == 0x0131) // dotless i
        return 'I';
    if (c == 0x017F) // long s
        return 'S';
    return c;
}

bool isKitNameCharacter(juce::juce_wchar c)
{
    constexpr std::string_view signs { " -_.#/+&()!" };
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || (c < 128 && signs.find(static_cast<char>(c)) != std::string_view::npos);
}

} // namespace

juce::String cleanKitName(const juce::String& name)
{
    auto points = toCodePoints(name);
    trim(points);
    CodePoints kept;
    for (const auto c : points) {
        const auto upper = toUpperForKitName(c);
        if (isKitNameCharacter(upper))
            kept.push_back(upper);
    }
    if (kept.empty())
        return kInitKitName;
    if (kept.size() > maxKitNameLength)
        kept.resize(maxKitNameLength);
    return fromCodePoints(kept);
}

juce::String cleanChannelName(const juce::String& name)
{
    CodePoints kept;
    for (const auto c : toCodePoints(name))
        if (c >= 32 && c != 127)
            kept.push_back(c);
    trim(kept);
    if (kept.size() > maxChannelNameLength)
        kept.resize(maxChannelNameLength);
    trimEnd(kept);
    return fromCodePoints(kept);
}

} // namespace zarvo
