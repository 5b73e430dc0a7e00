#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/platform/LoadedLibraries.h"

namespace engine {
namespace {

bool Loaded() {
    void* library = dlopen(REELPLAY_PROBE_LIBRARY, RTLD_LAZY | RTLD_NOLOAD);
    if (library != nullptr) dlclose(library);
    return library != nullptr;
}

TEST(LoadedLibrariesTest, WhatIsLoadedWhenAskedStaysOnlyInLeakCheckedBuilds) {
    ASSERT_FALSE(Loaded());
    // Loaded after the call: it goes at its close, as usual (and so the probe can go at all).
    KeepLoadedLibrariesToTheEnd();
    void* library = dlopen(REELPLAY_PROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    dlclose(library);
    EXPECT_FALSE(Loaded());

    library = dlopen(REELPLAY_PROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    KeepLoadedLibrariesToTheEnd();
    dlclose(library);
    EXPECT_EQ(Loaded(), LeakCheckedBuild());
}

}  // namespace
}  // namespace engine
