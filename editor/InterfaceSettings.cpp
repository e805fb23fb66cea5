#include "editor/InterfaceSettings.h"

#include "content/UserBank.h"
#include "platform/FileTimes.h"

namespace {

juce::PropertiesFile::Options fileOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

} // namespace

juce::File InterfaceSettings::defaultFile()
{
    const auto bank = UserBank::getFile();
    return bank == juce::File() ? juce::File() : bank.getSiblingFile("Interface.settings");
}

InterfaceSettings::InterfaceSettings(const juce::File& settingsFile)
    : file(settingsFile)
{
    if (file == juce::File())
        return;
    properties = std::make_unique<juce::PropertiesFile>(file, fileOptions());
    reload();
}

InterfaceSettings::~InterfaceSettings()
{
    // Only explicit writes reach the file: never save a stale copy over other editors' keys.
    if (properties != nullptr)
        properties->setNeedsToBeSaved(false);
}

juce::String InterfaceSettings::getString(const char* key) const
{
    return properties != nullptr ? properties->getValue(key) : juce::String();
}

bool InterfaceSettings::getBool(const char* key, bool fallback) const
{
    return properties != nullptr ? properties->getBoolValue(key, fallback) : fallback;
}

int InterfaceSettings::getInt(const char* key, int fallback) const
{
    // A value that is no whole number (text another program left) counts as absent.
    const auto text = getString(key).trim();
    const auto digits = text.startsWithChar('-') ? text.substring(1) : text;
    if (digits.isEmpty() || digits.length() > 9 || !digits.containsOnly("0123456789"))
        return fallback;
    return text.getIntValue();
}

void InterfaceSettings::write(const char* key, const juce::var& value)
{
    if (properties == nullptr)
        return;
    reload();
    properties->setValue(key, value);
    properties->save();
    lastSeenTime = zarvo::platform::modificationTimeMs(file);
}

bool InterfaceSettings::reloadIfChanged()
{
    if (properties == nullptr || zarvo::platform::modificationTimeMs(file) == lastSeenTime)
        return false;
    reload();
    return true;
}

void InterfaceSettings::reload()
{
    // JUCE's reload only adds what it reads: start from nothing, so a file that turned
    // unreadable or lost a key reads as defaults rather than as our older copy.
    lastSeenTime = zarvo::platform::modificationTimeMs(file);
    properties->getAllProperties().clear();
    properties->reload();
    properties->setNeedsToBeSaved(false);
}
