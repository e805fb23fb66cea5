/*
 * Converts kits and single channels to and from JSON objects. Reading and writing both walk the
 * paramInfos table, so they agree on keys and on which parameters belong to a kit. The kit
 * functions call the channel functions once per channel and add the name and echo tempo. Missing
 * or odd members are replaced or clamped, and only readKitJson refuses input, when its overall
 * shape is wrong.
 */
#include "content/KitJson.h"

#include "content/JsonInteger.h"
#include "content/JsonText.h"
#include "content/NameCleaners.h"

namespace zarvo {
namespace {

constexpr int maxVelocityCurve = 5;

const juce::Identifier nameKey { "name" };
const juce::Identifier velocityCurveKey { "velocity_curve" };
const juce::Identifier echoTempoKey { "echo_tempo" };
const juce::Identifier channelsKey { "channels" };

juce::Identifier keyOf(const ParamInfo& row)
{
    return juce::Identifier { juce::String { row.key.data(), row.key.size() } };
}

// Parameter keys as identifiers, built once: identifiers are pooled strings.
const std::array<juce::Identifier, numParams>& paramKeys()
{
    static const auto keys = [] {
        std::array<juce::Identifier, numParams> built;
        // Stored by id, not by table position, so lookups do not depend on the order of the rows.
        for (const auto& row : paramInfos)
            built[static_cast<size_t>(row.id)] = keyOf(row);
        return built;
    }();
    return keys;
}

} // namespace

void readChannelJson(const juce::var& object, ChannelParams& params, int& velocityCurve,
                     juce::String& name)
{
    // Clears whatever the caller passed in, so a parameter without a key gets its default.
    params = ChannelParams {};
    const auto* members = object.getDynamicObject();
    if (members == nullptr) {
        velocityCurve = 0;
        name = {};
        return;
    }
    name = cleanChannelName(jsonText(members->getProperty(nameKey)));
    const auto& keys = paramKeys();
    for (const auto& row : paramInfos) {
        const auto& key = keys[static_cast<size_t>(row.id)];
        // The hasProperty test matters: a missing member would read as null, which jsonInteger
        // turns into 0 instead of the default. A key that is present with null does give 0.
        if (isKitParam(row.id) && members->hasProperty(key))
            params[row.id] = jsonInteger(members->getProperty(key), 0, row.maximum);
    }
    velocityCurve = jsonInteger(members->getProperty(velocityCurveKey), 0, maxVelocityCurve);
}

juce::var writeChannelJson(const ChannelParams& params, int velocityCurve, const juce::String& name)
{
    auto* members = new juce::DynamicObject();
    // The var takes a counted reference to the raw object straight away and frees it with the last
    // copy.
    juce::var object { members };
    const auto cleanName = cleanChannelName(name);
    if (cleanName.isNotEmpty())
        members->setProperty(nameKey, cleanName);
    const auto& keys = paramKeys();
    for (const auto& row : paramInfos)
        if (isKitParam(row.id))
            members->setProperty(keys[static_cast<size_t>(row.id)], params[row.id]);
    members->setProperty(velocityCurveKey, velocityCurve);
    return object;
}

std::optional<Kit> readKitJson(const juce::var& object)
{
    const auto* members = object.getDynamicObject();
    if (members == nullptr)
        return std::nullopt;
    const auto& channels = members->getProperty(channelsKey);
    // Any count other than six refuses the whole kit, while an element that is not an object only
    // yields a default channel.
    if (!channels.isArray() || channels.size() != Kit::numChannels)
        return std::nullopt;

    Kit kit;
    const auto name = jsonText(members->getProperty(nameKey));
    kit.name = name.isEmpty() ? kInitKitName : name;
    // A kit without this key keeps the default tempo of 90.
    if (members->hasProperty(echoTempoKey))
        kit.echoTempo = jsonInteger(members->getProperty(echoTempoKey), 0,
                                    paramInfo(param::echo_bpm).maximum);
    for (int i = 0; i < Kit::numChannels; ++i) {
        const auto c = static_cast<size_t>(i);
        readChannelJson(channels[i], kit.channels[c], kit.velocityCurve[c], kit.channelNames[c]);
    }
    return kit;
}

juce::var writeKitJson(const Kit& kit)
{
    auto* members = new juce::DynamicObject();
    juce::var object { members };
    members->setProperty(nameKey, kit.name);
    members->setProperty(echoTempoKey, kit.echoTempo);
    juce::Array<juce::var> channels;
    // The position in the array is the channel's only identification, so the order must be kept.
    for (size_t c = 0; c < Kit::numChannels; ++c)
        channels.add(writeChannelJson(kit.channels[c], kit.velocityCurve[c], kit.channelNames[c]));
    members->setProperty(channelsKey, channels);
    return object;
}

} // namespace zarvo
