/*
 * Checks that a folder watch reports edits, new folders, files in those folders and removals, and
 * that asking clears what was heard.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/FolderWatch.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

TEST(FolderWatch, HearsWritesBelowTheFolderAndInFoldersMadeLater) {
    const test::TempFolder folder{"folder-watch"};
    folder.Write("gameplay/tap.json", "{}");
    FolderWatch watch;
    ASSERT_TRUE(watch.Start(folder.Path()));
    EXPECT_FALSE(watch.Changed()) << "nothing happened yet";

    folder.Write("gameplay/tap.json", "{ }");  // the same kind of edit the polling missed: a byte more
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Changed()) << "each change is heard once";

    std::filesystem::create_directories(folder.Path() / "episodes" / "ep9");
    // This call also uses up the news of the new folders, so the next true has to come from the
    // file written inside them.
    EXPECT_TRUE(watch.Changed());
    folder.Write("episodes/ep9/episode.json", "{}");
    EXPECT_TRUE(watch.Changed()) << "a folder made after the start is watched as well";

    std::filesystem::remove(folder.Path() / "gameplay" / "tap.json");
    EXPECT_TRUE(watch.Changed());
}

}  // namespace
}  // namespace engine
