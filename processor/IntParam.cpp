/*
 * Connects an integer host parameter to the value model's texts. The base class calls the two
 * conversion functions, and both ask for the channel's context at that moment, so a text follows
 * the filter type or mode as it stands now instead of one remembered from construction.
 */
#include "processor/IntParam.h"

namespace zarvo::host {

// The conversion functions handed to the base capture only this parameter, which
// std::function keeps without a heap block of its own.
IntParam::IntParam(const juce::ParameterID& id, const juce::String& name, const juce::String& shortLabel,
                   const ParamDef& def, ContextSource context, int channel)
    : juce::AudioParameterInt(id, name, 0, def.maximum, def.defaultValue,
                              juce::AudioParameterIntAttributes {}
                                  .withStringFromValueFunction([this](int value, int) { return textOf(value); })
                                  .withValueFromStringFunction([this](const juce::String& text) {
                                      return valueOf(text);
                                  })),
      shortLabel(shortLabel),
      id(def.id),
      maximum(def.maximum),
      context(std::move(context)),
      channel(channel)
{
}

juce::String IntParam::getName(int maximumStringLength) const
{
    // Takes up to 1024 characters from the base, which leaves the host's limit to nameForLength,
    // where the short label is at hand too.
    return nameForLength(AudioParameterInt::getName(1024), shortLabel, maximumStringLength);
}

ConversionContext IntParam::currentContext() const
{
    return context ? context(channel) : ConversionContext {};
}

juce::String IntParam::textOf(int value) const
{
    const auto shown = valueToText(id, value, currentContext());
    // The length is passed along, so the text needs no terminating null.
    return juce::String::fromUTF8(shown.data(), static_cast<int>(shown.size()));
}

int IntParam::valueOf(const juce::String& text) const
{
    return textToValue(id, maximum, text.toStdString(), currentContext());
}

} // namespace zarvo::host
