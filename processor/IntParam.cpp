#include "processor/IntParam.h"

#include "processor/HostParamLayout.h"

namespace zarvo::host {
namespace {

juce::AudioParameterIntAttributes attributesOf(const ParamDef& def, IntParam::Context context)
{
    if (!context)
        context = [] { return ConversionContext {}; };
    const auto id = def.id;
    const auto maximum = def.maximum;
    return juce::AudioParameterIntAttributes {}
        .withStringFromValueFunction([id, context](int value, int) {
            const auto shown = valueToText(id, value, context());
            return juce::String::fromUTF8(shown.data(), static_cast<int>(shown.size()));
        })
        .withValueFromStringFunction([id, maximum, context](const juce::String& text) {
            return textToValue(id, maximum, text.toStdString(), context());
        });
}

} // namespace

IntParam::IntParam(const juce::ParameterID& id, const juce::String& name, const ParamDef& def, Context context)
    : juce::AudioParameterInt(id, name, 0, def.maximum, def.defaultValue, attributesOf(def, std::move(context))),
      shortLabel(juce::String::fromUTF8(def.shortLabel.data(), static_cast<int>(def.shortLabel.size())))
{
}

juce::String IntParam::getName(int maximumStringLength) const
{
    return nameForLength(AudioParameterInt::getName(1024), shortLabel, maximumStringLength);
}

} // namespace zarvo::host
