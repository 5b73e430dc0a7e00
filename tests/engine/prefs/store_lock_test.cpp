/*
 * Holds a folder's store lock and checks that a second one is refused, that the refusal names
 * process and folder, and that letting go frees it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <unistd.h>

#include "engine/prefs/StoreLock.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

TEST(StoreLock, OneHolderAFolderUntilItLetsGo) {
    const test::TempFolder folder{"store-lock"};
    const auto data = folder.Path() / "data";
    std::optional<StoreLock> first(std::in_place, data);  // makes the folder
    try {
        StoreLock second(data);
        FAIL() << "a second lock on the same folder was taken";
    } catch (const StoreInUse& e) {
        // Both locks are taken in this test process, so the holder named is the process itself.
        EXPECT_THAT(e.what(), HasSubstr("(process " + std::to_string(getpid()) + ")"));
        EXPECT_THAT(e.what(), HasSubstr("'" + data.string() + "'"));
    }
    const test::TempFolder other{"store-lock-other"};
    EXPECT_NO_THROW(StoreLock{other.Path()}) << "another folder is free";
    // Destroys the lock while its folder still exists.
    first.reset();
    EXPECT_NO_THROW(StoreLock{data}) << "released with its holder";
}

}  // namespace
}  // namespace engine
