#include "content/StaleTemporaryFiles.h"

namespace zarvo {
namespace {

// "_temp", then the hex digits of a random number (and, should that name have been
// taken, the number JUCE appends), then the target's extension.
bool isTemporaryNameOf(const juce::String& name, const juce::File& target)
{
    const auto prefix = "." + target.getFileNameWithoutExtension() + "_temp";
    const auto extension = target.getFileExtension();
    if (!name.startsWith(prefix) || !name.endsWith(extension))
        return false;
    const auto middle = name.substring(prefix.length(), name.length() - extension.length());
    return middle.isNotEmpty() && juce::CharacterFunctions::getHexDigitValue(middle[0]) >= 0
        && middle.containsOnly("0123456789abcdefABCDEF_() ");
}

} // namespace

int removeStaleTemporaryFiles(const juce::File& target, juce::RelativeTime age)
{
    const auto folder = target.getParentDirectory();
    const auto pattern = "." + target.getFileNameWithoutExtension() + "_temp*";
    const auto oldest = juce::Time::getCurrentTime() - age;
    int removed = 0;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, pattern)) {
        if (isTemporaryNameOf(file.getFileName(), target) && file.getLastModificationTime() < oldest
            && file.deleteFile())
            ++removed;
    }
    return removed;
}

} // namespace zarvo
