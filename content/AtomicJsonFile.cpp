/*
 * Serialises the document, writes and syncs it to a temporary file, and touches the target only
 * once all of those steps have succeeded.
 */
#include "content/AtomicJsonFile.h"

#include "platform/DiskSync.h"

namespace zarvo {

bool writeJsonFileAtomically(const juce::File& file, const juce::var& document)
{
    // JUCE's multi-line layout already ends its lines with CR LF.
    const auto text = juce::JSON::toString(document, false);

    const auto folder = file.getParentDirectory();
    if (!folder.createDirectory())
        return false;
    const juce::TemporaryFile temporary { file, juce::TemporaryFile::useHiddenFile };
    {
        // The inner scope destroys the stream, and so closes its handle, before the file is synced
        // and moved.
        juce::FileOutputStream out { temporary.getFile() };
        if (!out.openedOk() || !out.writeText(text, false, false, nullptr))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    if (!platform::syncToDisk(temporary.getFile()) || !temporary.overwriteTargetFileWithTemporary())
        return false;
    // The replacement has already happened, so a failure to sync the folder does not change the
    // result.
    platform::syncToDisk(folder);
    return true;
}

} // namespace zarvo
