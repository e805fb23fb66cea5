/*
 * Reads and writes the shared settings as one JSON object, so a caller changes one field by
 * loading, setting it and saving.
 */
#include "editor/update/UpdateCheck.h"

#include "content/AtomicJsonFile.h"
#include "content/CheckedJson.h"
#include "content/JsonInteger.h"

namespace orvanebramwyn {

void UpdateCheck::Settings::load()
{
    *this = {};
    const auto document = zarvo::readCheckedJsonFile(settingsFile());
    if (!document || !document->isObject())
        return;
    const auto switchValue = document->getProperty("enabled", {});
    // A 0 or the text "false" is no boolean and leaves the check enabled.
    if (switchValue.isBool())
        enabled = static_cast<bool>(switchValue);
    nextCheck = zarvo::jsonInteger64(document->getProperty("nextCheck", {}));
    latest = sanitiseManifest(document->getProperty("latest", {}));
}

bool UpdateCheck::Settings::save() const
{
    const auto file = settingsFile();
    if (file == juce::File {})
        return false;
    auto* members = new juce::DynamicObject();
    // The var takes shared ownership of the new object and frees it on return.
    const juce::var document { members };
    members->setProperty("enabled", enabled);
    members->setProperty("nextCheck", nextCheck);
    members->setProperty("latest", latest);
    return zarvo::writeJsonFileAtomically(file, document);
}

} // namespace orvanebramwyn
