#pragma once

#include "content/ChannelSetting.h"
#include "content/EditSnapshot.h"
#include "content/Kit.h"
#include "engine/ChannelTaps.h"
#include "engine/OutputResampler.h"
#include "processor/Edition.h"
#include "processor/EditHistory.h"
#include "processor/EngineHolder.h"
#include "processor/EventRing.h"
#include "processor/HostParamLayout.h"
#include "processor/ParamAccess.h"
#include "processor/PresetPosition.h"
#include "processor/Preview.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#if !ZARVO_SINGLE_EDITION
#include "content/UserBank.h"
#endif

// The audio processor both plug-in wrappers create. The message thread edits the kit
// through the API below; the audio thread reads parameters and settings through
// atomics and the edit sequence counter, and never waits for a lock.
class PluginProcessor : public juce::AudioProcessor {
public:
    static constexpr int numChannels = 6;
    static constexpr int kPresetBankUser = 100;
    static constexpr int kPresetBankChannelPresets = 200;
    static constexpr int kPresetBankSounds = 300;

    using TriggerEvent = zarvo::ProcessorEvent;
    using Preview = zarvo::Preview;

    struct ParamSlot {
        juce::RangedAudioParameter* param = nullptr;
        std::atomic<float>* raw = nullptr;
        int channel = -1; // -1 for a global row
        int kind = 0;     // the row's ParamDef id
    };

    PluginProcessor();
    ~PluginProcessor() override;

    // juce::AudioProcessor
    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 12.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return "Current kit"; }
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    void processorLayoutsChanged() override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    // Parameters
    static juce::String paramId(int channel, const zarvo::host::ParamDef& row);
    juce::RangedAudioParameter* channelParam(int channel, int paramInfoId) const;
    juce::RangedAudioParameter* echoTempoParam() const { return echoTempoParameter; }
    zarvo::host::ConversionContext conversionContext(int channel) const;
    int getGlobalParamInt(int id) const;
    const std::vector<ParamSlot>& getParamSlots() const { return paramSlots; }
    juce::AudioProcessorValueTreeState& getParameterTree() { return parameters; }

    // Kit and sound (message thread)
    Kit captureKit() const;
    // Replaces the whole kit and refreshes the loaded-kit reference; with a position,
    // that becomes the preset position in the same step, so no reader on another
    // thread sees the new kit with the old position.
    void applyKit(const Kit& kit, std::optional<PresetPosition> position = std::nullopt);
    // One channel's sound; a name renames the channel, a position becomes the preset
    // position in the same step.
    void applySound(int channel, const zarvo::ChannelParams& params, int velocityCurve, bool markLoaded,
                    std::optional<juce::String> name = std::nullopt,
                    std::optional<PresetPosition> position = std::nullopt);
    juce::String getKitName() const;
    void markRandomKit();
    void setChannelName(int channel, const juce::String& name);
    juce::String getChannelName(int channel) const;

    // Channel settings (message thread; no undo step)
    void setChannelSetting(ChannelSetting kind, int channel, int value);
    int getChannelSetting(ChannelSetting kind, int channel) const;
    void setMidiChannel(int value);
    int getMidiChannel() const { return midiChannel.load(); }

    // Undo
    void beginEdit();
    void endEdit();
    void undo();
    void redo();
    bool canUndo() const { return !history.undoStack.empty(); }
    bool canRedo() const { return !history.redoStack.empty(); }
    EditSnapshot captureSnapshot() const;
    void applySnapshot(const EditSnapshot& snapshot);

    // Meters, hits and triggers (message thread side)
    void requestTrigger(int channel);
    float takeChannelPeak(int channel);
    float takeMasterPeak();
    bool takeClip();
    int getHitCount(int channel) const;

    // Previews (message thread)
    Preview* createPreview(int channelCount = 1);
    void previewSound(const zarvo::ChannelParams& params, int velocityCurve);
    void previewKit(const Kit& kit);
    void installPreview(Preview* preview);
    void freeRetiredPreviews();
    void stopPreview();

    // Runs the engine, the previews and the output resampler on the reference path
    // (true) or the fast one; the resampler follows from the next prepareToPlay. For
    // tests that compare the paths; both give the same output bits.
    void useReferencePath(bool reference);

    // Audio thread operations, public for the tests that drive them directly.
    void renderFrame();
    void renderUntil(int64_t end);
    int pushEvent(const TriggerEvent& event) { return eventRing.push(event); }
    void syncParameters();
    bool settingChanged(ChannelSetting kind, int channel, int value);
    void updatePreviews(int64_t blockStart, double tempo, bool tempoValid);
    // Engine samples rendered since prepareToPlay (the engine's clock).
    int64_t enginePosition() const { return resampler.pushed(); }
    int64_t hostPosition() const { return hostSamples; }
    const zarvo::PreviewSlots& getPreviewSlots() const { return previewSlots; }
    const zarvo::EngineHolder& getEngineHolder() const { return holder; }
    zarvo::EngineHolder& getEngineHolder() { return holder; }

#if !ZARVO_SINGLE_EDITION
    UserBank& getUserBank() { return userBank; }
#endif

    // The preset position and the kit as last loaded, against which "changed" is
    // judged. Host state calls may change them on another thread: these take the
    // writer lock.
    PresetPosition getPresetPosition() const;
    void setPresetPosition(const PresetPosition& position);
    Kit getLoadedKit() const;

    // The editor's last page (0 kit page, 1..6 channel pages); not part of the host
    // state, kept for a reopened editor.
    int getLastPage() const { return lastPage.load(); }
    void setLastPage(int page) { lastPage.store(page); }

    std::atomic<int> learnChannel { -1 };
    std::array<std::atomic<int>, numChannels> hitCounters {};
    std::array<std::atomic<int>, numChannels> triggerRequests {};
    std::atomic<int> editSequence { 0 };

private:
    bool previewPlaying() const;
    using SettingsTable = std::array<std::array<int, numChannels>, numChannelSettings>;

    static BusesProperties makeBuses();
    void sendParameterChanges();
    void sendSettingChanges(const SettingsTable& settings, int midi);
    void sendBusFlags();
    std::pair<double, bool> readHostTempo() const;
    void registerParameters();
    void registerParameter(int channel, const zarvo::host::ParamDef& row);
    void notifyHost();
    void setParamValue(juce::RangedAudioParameter* param, int value);
    void applyChannelParams(int channel, const zarvo::ChannelParams& params);
    void storeSetting(ChannelSetting kind, int channel, int value);
    void handleMidi(const juce::MidiBuffer& midi, int numSamples);
    void pushTriggerRequests(int64_t blockStart);
    uint32_t mapOutputs(juce::AudioBuffer<float>& buffer, int numSamples, std::array<float*, 14>& targets);
    void publishMeters();
    void deleteActivePreviews();
    static void deletePreview(Preview* preview) { delete preview; }

    // Parameters and their audio-side copies
    std::array<std::array<const std::atomic<float>*, 3>, numChannels> contextSources {};
    juce::AudioProcessorValueTreeState parameters;
#if !ZARVO_SINGLE_EDITION
    UserBank userBank;
#endif
    zarvo::EngineHolder holder;
    zarvo::OutputResampler resampler;
    // One batch of resampled host frames, all channels (filled and read on the audio thread).
    std::array<float, zarvo::OutputResampler::maxBatch * 14> resampledBatch {};
    std::vector<ParamSlot> paramSlots;
    std::vector<int> lastSentValues, currentValues;
    std::array<std::array<juce::RangedAudioParameter*, zarvo::numParams>, numChannels> paramTable {};
    juce::RangedAudioParameter* echoTempoParameter = nullptr;

    // Settings that are not host parameters
    std::array<std::array<std::atomic<int>, numChannels>, numChannelSettings> channelSettings {};
    SettingsTable settingsShadow {};
    int midiChannelShadow = -1;
    std::array<int, 7> busShadow {};
    std::atomic<int> midiChannel { 0 };
    std::array<std::atomic<bool>, 6> auxBusFlags {};

    // Audio road
    int64_t hostSamples = 0;
    bool flushPending = false;
    std::array<int, 7> busHold {};
    std::array<int64_t, numChannels> channelPeakAcc {};
    int64_t masterPeakAcc = 0;
    bool clipSeen = false;
    std::array<std::atomic<float>, numChannels> channelPeak {};
    std::atomic<float> masterPeak { 0.0f };
    std::atomic<bool> clipFlag { false };
    zarvo::EventRing eventRing;
    std::array<int32_t, 14> engineOut {};
    zarvo::ChannelTaps taps {};
    int roundedRate = 44100;

    // Editing
    zarvo::EditHistory history;
    juce::String kitName { kInitKitName };
    std::array<juce::String, numChannels> channelNames {};
    PresetPosition presetPosition;
    Kit loadedKit;
    std::atomic<int> lastPage { 0 };
    // Host state calls may come from another thread than the editor's: every writer of
    // the kit, names, preset position and parameters outside the audio thread holds
    // this, so the edit sequence is odd during one writer's change only.
    mutable std::recursive_mutex writerLock;

    zarvo::PreviewSlots previewSlots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginProcessor)
};
