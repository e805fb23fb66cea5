#pragma once

#include "processor/Edition.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <memory>

// "Interface.settings": the theme, the browser's audition switch and the window width,
// shared by every open editor of both editions in every process through the file alone.
// Each write first re-reads the file, so keys other editors wrote survive; an open
// editor notices another writer by the file's modification time. A missing, unreadable
// or foreign file reads as no keys and is replaced whole at the next write.
class InterfaceSettings {
public:
    static constexpr const char* themeKey = "theme";
    static constexpr const char* previewKey = "preview";
    // Each edition keeps its own window width.
    static constexpr const char* widthKey = zarvo::edition::single ? "widthSingle" : "width";

    // Beside "User Bank.json"; an invalid File when there is no per-user folder.
    static juce::File defaultFile();

    // Opens the given file (nothing is written until a key is); an invalid File gives
    // settings that read as defaults and never write.
    explicit InterfaceSettings(const juce::File& file = defaultFile());
    ~InterfaceSettings();

    InterfaceSettings(const InterfaceSettings&) = delete;
    InterfaceSettings& operator=(const InterfaceSettings&) = delete;

    bool isOpen() const { return properties != nullptr; }
    juce::File getFile() const { return file; }

    juce::String getString(const char* key) const;
    bool getBool(const char* key, bool fallback) const;
    // The fallback also stands for a value that is not a whole number.
    int getInt(const char* key, int fallback) const;

    // Re-reads the file, sets the key, saves at once and remembers the new time stamp,
    // so this editor's own write is not taken for another writer's.
    void write(const char* key, const juce::var& value);

    // Re-reads the file when its modification time differs from the one last seen;
    // returns whether it did.
    bool reloadIfChanged();

    int64_t seenTime() const { return lastSeenTime; }

private:
    void reload();

    juce::File file;
    std::unique_ptr<juce::PropertiesFile> properties;
    int64_t lastSeenTime = 0;
};
