#include "editor/update/NetworkLibrary.h"

#include <juce_core/juce_core.h>

namespace orvanebramwyn {

bool networkLibraryOpens()
{
    // The names JUCE tries, in its order, and the functions it loads from the first
    // one that opens.
    juce::DynamicLibrary library;
    bool opened = false;
    for (const auto* name : { "libcurl.so", "libcurl.so.4", "libcurl.so.3" })
        if ((opened = library.open(name)))
            break;
    if (!opened)
        return false;
    for (const auto* function :
         { "curl_easy_init", "curl_easy_setopt", "curl_easy_cleanup", "curl_easy_getinfo", "curl_multi_add_handle",
           "curl_multi_cleanup", "curl_multi_fdset", "curl_multi_info_read", "curl_multi_init", "curl_multi_perform",
           "curl_multi_remove_handle", "curl_multi_timeout", "curl_slist_append", "curl_slist_free_all",
           "curl_version_info" })
        if (library.getFunction(function) == nullptr)
            return false;
    return true;
}

} // namespace orvanebramwyn
