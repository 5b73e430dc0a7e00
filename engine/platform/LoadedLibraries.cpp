#include "engine/platform/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define REELPLAY_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REELPLAY_LEAK_CHECKED 1
#endif
#endif

namespace engine {

bool LeakCheckedBuild() {
#ifdef REELPLAY_LEAK_CHECKED
    return true;
#else
    return false;
#endif
}

void KeepLoadedLibrariesToTheEnd() {
    if (!LeakCheckedBuild()) return;
    // Named first and opened after: the loader's lock is held while the list is walked.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD opens only what is loaded already; RTLD_NODELETE keeps it past every dlclose.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace engine
