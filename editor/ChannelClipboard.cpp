/*
 * Copies a channel as JSON text and pastes it back through the editor. Copying captures the
 * current kit and writes one channel; pasting validates the text completely before any edit
 * begins, so a foreign clipboard changes nothing.
 */
#include "editor/ChannelClipboard.h"

#include "content/CheckedJson.h"
#include "content/KitJson.h"
#include "editor/PluginEditor.h"

namespace channelclipboard {

juce::String documentFor(const Kit& kit, int channel)
{
    // An out-of-range channel is clamped, so it copies the nearest existing one.
    const auto c = static_cast<size_t>(juce::jlimit(0, Kit::numChannels - 1, channel));
    auto* members = new juce::DynamicObject();
    // The var takes the reference-counted object over and frees it; members is only borrowed.
    const juce::var document { members };
    members->setProperty("format", format);
    members->setProperty("channel", zarvo::writeChannelJson(kit.channels[c], kit.velocityCurve[c], kit.channelNames[c]));
    return juce::JSON::toString(document, true);
}

std::optional<ChannelSound> readDocument(const juce::String& text)
{
    // The limit counts UTF-8 bytes, not characters, and is checked before the parser sees the
    // text.
    if (text.getNumBytesAsUTF8() > static_cast<size_t>(maxTextBytes))
        return std::nullopt;
    const auto document = zarvo::parseCheckedJson(text);
    // JUCE counts arrays as objects too: only a DynamicObject is a JSON object.
    if (!document.has_value() || document->getDynamicObject() == nullptr)
        return std::nullopt;
    const auto channel = document->getProperty("channel", {});
    // A missing "format" reads as an empty string and so fails the comparison too.
    if (document->getProperty("format", {}).toString() != format || channel.getDynamicObject() == nullptr)
        return std::nullopt;
    ChannelSound sound;
    zarvo::readChannelJson(channel, sound.params, sound.velocityCurve, sound.name);
    return sound;
}

} // namespace channelclipboard

void PluginEditor::copyChannel(int channel)
{
    juce::SystemClipboard::copyTextToClipboard(channelclipboard::documentFor(processor.captureKit(), channel));
}

void PluginEditor::pasteChannel(int channel)
{
    pasteChannelText(channel, juce::SystemClipboard::getTextFromClipboard());
}

bool PluginEditor::pasteChannelText(int channel, const juce::String& text)
{
    const auto sound = channelclipboard::readDocument(text);
    if (!sound.has_value())
        return false;
    // The begin and end calls must stay paired around the change.
    processor.beginEdit();
    processor.applySound(channel, sound->params, sound->velocityCurve, false, sound->name);
    processor.endEdit();
    return true;
}
