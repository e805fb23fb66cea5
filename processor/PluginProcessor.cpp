/*
 * Builds the processor: its buses, its parameter tree and the tables that let other methods reach
 * a parameter by channel and id. Registration walks the host rows once and fills paramSlots,
 * paramTable and contextSources, which the lookups then read without searching by name. The
 * edition decides at compile time whether there are auxiliary outputs.
 */
#include "processor/PluginProcessor.h"

#include "processor/ProcessorEditorFactory.h"

#include <string_view>

juce::AudioProcessor::BusesProperties PluginProcessor::makeBuses()
{
    auto buses = BusesProperties().withOutput("Main", juce::AudioChannelSet::stereo(), true);
    if constexpr (!zarvo::edition::single) {
        // The six extra outputs start disabled. Bus 0 is the main one, so these take the numbers 1
        // to 6.
        for (int bus = 1; bus <= 6; ++bus)
            buses = buses.withOutput("Out " + juce::String(bus), juce::AudioChannelSet::stereo(), false);
    }
    return buses;
}

// The layout gets a callback into this object before construction is finished. That works because
// contextSources is declared ahead of parameters and is already filled with nulls, which
// conversionContext reads as 0.
PluginProcessor::PluginProcessor()
    : juce::AudioProcessor(makeBuses())
    , parameters(*this, nullptr, zarvo::edition::stateType,
                 zarvo::host::createLayout(zarvo::builtEdition,
                                           [this](int channel) { return conversionContext(channel); }))
{
    for (int kind = 0; kind < numChannelSettings; ++kind)
        for (int c = 0; c < numChannels; ++c)
            channelSettings[static_cast<size_t>(kind)][static_cast<size_t>(c)].store(
                channelSettingDefault(static_cast<ChannelSetting>(kind), c));
    for (auto& row : settingsShadow)
        row.fill(-1);
    busShadow.fill(-1);

    registerParameters();
    // Sized from paramSlots, so this has to follow registerParameters. Steps start at 0, so -1
    // equals no real value and a first comparison finds a difference.
    lastSentValues.assign(paramSlots.size(), -1);
    currentValues.assign(paramSlots.size(), 0);

    if constexpr (zarvo::edition::single) {
        // Channel 0 is the one left unmuted here.
        for (int c = 1; c < numChannels; ++c)
            holder.setMute(c, true);
        for (auto& flag : auxBusFlags)
            flag.store(false);
    } else {
        // Sets the bus flags from the initial layout, without waiting for the host to change it.
        processorLayoutsChanged();
    }
}

PluginProcessor::~PluginProcessor()
{
    // Exchanging with null takes the pointer out of its slot, so no slot still refers to a deleted
    // preview. Deleting null does nothing.
    deletePreview(previewSlots.pending.exchange(nullptr));
    for (auto& slot : previewSlots.active)
        deletePreview(slot.exchange(nullptr));
    for (auto& slot : previewSlots.retired)
        deletePreview(slot.exchange(nullptr));
}

const juce::String PluginProcessor::getName() const { return zarvo::edition::productName; }

juce::AudioProcessorEditor* PluginProcessor::createEditor() { return createProcessorEditor(*this); }

juce::String PluginProcessor::paramId(int channel, const zarvo::host::ParamDef& row)
{
    return zarvo::host::hostParamId(zarvo::builtEdition, channel, row);
}

void PluginProcessor::registerParameters()
{
    // The row order becomes the order of paramSlots, on which snapshots and the per-slot value
    // lists depend.
    for (const auto& row : zarvo::host::hostParamRows(zarvo::builtEdition))
        registerParameter(row.channel, *row.def);
}

void PluginProcessor::registerParameter(int channel, const zarvo::host::ParamDef& row)
{
    const auto id = paramId(channel, row);
    auto* param = parameters.getParameter(id);
    auto* raw = parameters.getRawParameterValue(id);
    jassert(param != nullptr && raw != nullptr);
    paramSlots.push_back({ param, raw, channel, row.id });

    if (row.id == zarvo::host::row::echo_tempo)
        echoTempoParameter = param;
    if (channel < 0)
        return;
    const auto c = static_cast<size_t>(channel);
    // Mute and solo have ids 100 and 101, beyond the width of paramTable, and are reached through
    // paramSlots.
    if (row.id < zarvo::numParams)
        paramTable[c][static_cast<size_t>(row.id)] = param;
    // These three choices affect how other values of the channel are shown. Their places 0, 1 and
    // 2 must match the order in which conversionContext reads them.
    if (row.id == zarvo::param::noise_filter_type)
        contextSources[c][0] = raw;
    else if (row.id == zarvo::param::noise_atk_mode)
        contextSources[c][1] = raw;
    else if (row.id == zarvo::param::dist_type)
        contextSources[c][2] = raw;
}

juce::RangedAudioParameter* PluginProcessor::channelParam(int channel, int paramInfoId) const
{
    if (channel < 0 || channel >= numChannels || !zarvo::isValidParamId(paramInfoId))
        return nullptr;
    // Still null for an id without a host parameter, such as echo_bpm; getIntValue and setIntValue
    // accept that.
    return paramTable[static_cast<size_t>(channel)][static_cast<size_t>(paramInfoId)];
}

zarvo::host::ConversionContext PluginProcessor::conversionContext(int channel) const
{
    zarvo::host::ConversionContext context {};
    if (channel < 0 || channel >= numChannels)
        return context;
    const auto& sources = contextSources[static_cast<size_t>(channel)];
    // The raw value is already in steps, not 0..1, so rounding is enough: 2.0 gives choice 2.
    auto read = [](const std::atomic<float>* source) {
        return source != nullptr ? juce::roundToInt(source->load(std::memory_order_relaxed)) : 0;
    };
    context.filterType = read(sources[0]);
    context.attackMode = read(sources[1]);
    context.distortionType = read(sources[2]);
    return context;
}

int PluginProcessor::getGlobalParamInt(int id) const
{
    // An id that is not registered as a global row gives 0.
    for (const auto& slot : paramSlots)
        if (slot.channel < 0 && slot.kind == id)
            return juce::roundToInt(slot.raw->load(std::memory_order_relaxed));
    return 0;
}

void PluginProcessor::processorLayoutsChanged()
{
    for (int bus = 1; bus <= 6; ++bus) {
        bool enabled = false;
        if constexpr (!zarvo::edition::single) {
            if (getBusCount(false) > bus)
                if (auto* b = getBus(false, bus))
                    enabled = !b->getCurrentLayout().isDisabled();
        }
        // Bus 1 belongs to flag 0. A bus that does not exist is stored as disabled.
        auxBusFlags[static_cast<size_t>(bus - 1)].store(enabled);
    }
}

bool PluginProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    if (layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;
    // Starts after the main bus, which must be stereo; an auxiliary bus may also be switched off.
    for (int i = 1; i < layouts.outputBuses.size(); ++i) {
        const auto& set = layouts.outputBuses.getReference(i);
        if (!set.isDisabled() && set != juce::AudioChannelSet::stereo())
            return false;
    }
    // An input bus is accepted only while it has no channels.
    for (const auto& set : layouts.inputBuses)
        if (set.size() > 0)
            return false;
    return true;
}

// The plug-in wrapper calls this to create an instance and takes ownership of it.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new PluginProcessor(); }
