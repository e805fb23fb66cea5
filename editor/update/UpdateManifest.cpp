/*
 * Reads dotted version numbers, compares them and reduces an update manifest to the entries worth
 * keeping. The filter and the comparison share one parser, so a version that passes the filter can
 * also be compared. Bad input gives an invalid version, false or a void var.
 */
#include "editor/update/UpdateCheck.h"

#include <algorithm>

namespace orvanebramwyn {
namespace {

constexpr int maxVersionGroups = 4;
constexpr int maxGroupDigits = 6;
constexpr int maxProductIdLength = 64;

bool isProductId(const juce::String& name)
{
    return name.isNotEmpty() && name.length() <= maxProductIdLength
        && name.containsOnly("abcdefghijklmnopqrstuvwxyz0123456789-");
}

bool isVersionText(const juce::var& value)
{
    return value.isString() && UpdateCheck::parseVersion(value.toString().toStdString()).valid;
}

} // namespace

// A group is stored when its dot or the end of the text arrives, so "1.12" gives 1 and 12. An
// empty group ("1..2", "1.") or a fifth group makes the whole text invalid. The digit limit keeps
// each group within an int.
UpdateCheck::Version UpdateCheck::parseVersion(const std::string& text)
{
    Version version;
    int digits = 0;
    int group = 0;
    for (const char c : text) {
        if (c == '.') {
            if (digits == 0 || static_cast<int>(version.parts.size()) == maxVersionGroups)
                return {};
            version.parts.push_back(group);
            digits = group = 0;
        } else if (c >= '0' && c <= '9' && digits < maxGroupDigits) {
            group = group * 10 + (c - '0');
            ++digits;
        } else {
            return {};
        }
    }
    if (digits == 0 || static_cast<int>(version.parts.size()) == maxVersionGroups)
        return {};
    version.parts.push_back(group);
    version.valid = true;
    return version;
}

bool UpdateCheck::isNewerVersion(const juce::String& candidate, const juce::String& current)
{
    const auto a = parseVersion(candidate.toStdString());
    const auto b = parseVersion(current.toStdString());
    if (!a.valid || !b.valid)
        return false;
    // Groups compare as numbers and absent ones count as 0: 1.10 is newer than 1.9, and 1.2 equals
    // 1.2.0.
    const auto length = std::max(a.parts.size(), b.parts.size());
    for (size_t i = 0; i < length; ++i) {
        const int x = i < a.parts.size() ? a.parts[i] : 0;
        const int y = i < b.parts.size() ? b.parts[i] : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

juce::var UpdateCheck::sanitiseManifest(const juce::var& manifest)
{
    auto* object = manifest.getDynamicObject();
    if (object == nullptr || manifest.isArray())
        return {};
    auto* kept = new juce::DynamicObject();
    // The var owns the new object from here on, so it is freed even when no member is kept.
    const juce::var result { kept };
    for (const auto& member : object->getProperties())
        if (isProductId(member.name.toString()) && isVersionText(member.value))
            kept->setProperty(member.name, member.value);
    return kept->getProperties().isEmpty() ? juce::var {} : result;
}

} // namespace orvanebramwyn
