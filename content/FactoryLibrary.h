#pragma once

#include "content/Kit.h"
#include "content/Sound.h"
#include "engine/ChannelParams.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The factory content compiled into the program: two kit banks, the channel presets and
// the sound library with its roles. Built once per process from the embedded documents
// and never changed afterwards, so every thread may read it without locks.
class FactoryLibrary {
public:
    struct KitEntry {
        Kit kit;
        juce::String category; // empty when the kit object has none
    };

    struct Bank {
        juce::String name;
        std::vector<juce::String> categories; // each once, in order of their first kit
        std::vector<KitEntry> kits;
    };

    struct ChannelPreset {
        juce::String name;
        juce::String category;
        juce::String channelName;
        zarvo::ChannelParams params;
        int32_t velocityCurve = 0;
    };

    // The process-wide library, built from the embedded documents on the first call.
    static const FactoryLibrary& instance();

    // A library built from documents given as JSON text, read in the given order the way
    // the embedded ones are: what a document is follows from its "format" member.
    static FactoryLibrary fromDocuments(const std::vector<juce::String>& documents);

    const std::vector<Bank>& banks() const { return bankList; }
    const std::vector<ChannelPreset>& presets() const { return presetList; }
    const std::vector<Sound>& sounds() const { return soundList; }
    const std::vector<juce::String>& roles() const { return roleList; }

    // The role a free-text channel name stands for ("hh open" is a HAT), or empty.
    juce::String roleForName(const juce::String& name) const;

    // A new channel sound: `base` with each parameter group (tone, mix, noise, click,
    // distortion, equalizer, echo) copied from one factory kit channel drawn with `random`
    // (seven draws). Level, pan, mute group and echo_bpm stay those of `base`.
    zarvo::ChannelParams randomChannel(const zarvo::ChannelParams& base, juce::Random& random) const;

private:
    FactoryLibrary() = default;

    void addKitBank(const juce::var& document, std::vector<std::pair<Bank, int>>& banks);
    void addPresets(const juce::var& document);
    void addSounds(const juce::var& library);
    void collectRandomPool();

    std::vector<Bank> bankList;
    std::vector<ChannelPreset> presetList;
    std::vector<Sound> soundList;
    std::vector<juce::String> roleList;
    std::vector<zarvo::ChannelParams> randomPool; // the channels randomChannel draws from
};
