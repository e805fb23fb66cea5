// Random channels and kits, drawn from the factory kits' channels with the editor's own
// random source.
#include "content/FactoryLibrary.h"
#include "editor/PluginEditor.h"

void PluginEditor::randomChannel(int channel)
{
    // Tested before the cast below, where a negative channel would become a huge index.
    if (channel < 0 || channel >= zarvo::edition::playedChannels)
        return;
    const auto kit = processor.captureKit();
    const auto c = static_cast<size_t>(channel);
    const auto params = FactoryLibrary::instance().randomChannel(kit.channels[c], random);
    processor.beginEdit();
    // The channel keeps its velocity curve; only the sound parameters are drawn anew.
    processor.applySound(channel, params, kit.velocityCurve[c], false);
    processor.endEdit();
}

void PluginEditor::randomKit()
{
    // Captured once before the loop, so each draw starts from the kit as it was before this edit.
    // The loop repeats randomChannel's steps instead of calling it, which keeps all channels
    // within one beginEdit and endEdit pair.
    const auto kit = processor.captureKit();
    processor.beginEdit();
    for (int channel = 0; channel < zarvo::edition::playedChannels; ++channel) {
        const auto c = static_cast<size_t>(channel);
        const auto params = FactoryLibrary::instance().randomChannel(kit.channels[c], random);
        processor.applySound(channel, params, kit.velocityCurve[c], false);
    }
    processor.markRandomKit();
    processor.endEdit();
}
