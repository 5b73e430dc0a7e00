/*
 * Checks where the program looks for its content folder and window icon, using real files in
 * temporary install trees. ContentPlaces turns the program's folder and the configured install
 * into an ordered list, and LookUpContent takes the first entry that is a folder, unless a folder
 * was given outright. Each Install starts with only its bin folder, so a test creates just the
 * places it wants found. The icon search follows a similar order but wants a file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ContentLookup.h"
#include "tests/support/TempFolder.h"

namespace reelplay {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

// An install tree under a temporary folder: <root>/prefix/bin holds the program, and the configured
// prefix is <root>/configured, elsewhere.
struct Install {
    // Declared first because members are initialised in order and the paths below are built from
    // it.
    engine::test::TempFolder root{"content-lookup"};
    fs::path bin = root.Path() / "prefix" / "bin";
    fs::path beside = bin / "content";
    fs::path relocated = root.Path() / "prefix" / "share" / "reelplay" / "content";
    fs::path configured = root.Path() / "configured" / "share" / "reelplay" / "content";
    Install() { fs::create_directories(bin); }
    std::vector<fs::path> Places() const {
        // The relative path is taken from bin: prefix/bin/../share/reelplay/content comes out as
        // prefix/share/reelplay/content, which is the relocated place.
        return ContentPlaces(bin, "../share/reelplay/content", configured);
    }
};

TEST(ContentLookup, PlacesAreBesideTheProgramThenTheRelocatedThenTheConfiguredInstall) {
    const Install install;
    EXPECT_THAT(install.Places(), ElementsAre(install.beside, install.relocated, install.configured));
    // A program installed where it was configured for looks in its data folder once.
    EXPECT_THAT(ContentPlaces(install.root.Path() / "configured" / "bin", "../share/reelplay/content",
                              install.configured),
                ElementsAre(install.root.Path() / "configured" / "bin" / "content", install.configured));
    // Without its own folder only the configured install is left.
    EXPECT_THAT(ContentPlaces({}, "../share/reelplay/content", install.configured),
                ElementsAre(install.configured));
}

TEST(ContentLookup, TheFirstPlaceHoldingAFolderWins) {
    struct Case {
        const char* name;
        // Pointers to members, since the real paths exist only once a case has built its own
        // Install.
        std::vector<fs::path Install::*> folders;  // made before the lookup
        fs::path Install::*wanted;                 // nullptr: none found
    };
    const std::vector<Case> cases{
        {"all three", {&Install::beside, &Install::relocated, &Install::configured}, &Install::beside},
        {"an install moved elsewhere", {&Install::relocated, &Install::configured}, &Install::relocated},
        {"the configured install only", {&Install::configured}, &Install::configured},
        {"none", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree for each case keeps folders made for one from being found by the next.
        const Install install;
        for (auto folder : c.folders) fs::create_directories(install.*folder);
        const ContentLookup lookup = LookUpContent({}, install.Places());
        // The list does not stop at the winner: with all three folders present it still holds
        // three places.
        EXPECT_EQ(lookup.looked, install.Places()) << "every place is named, found or not";
        if (c.wanted == nullptr) {
            EXPECT_FALSE(lookup.Found());
            EXPECT_TRUE(lookup.folder.empty());
        } else {
            EXPECT_TRUE(lookup.Found());
            EXPECT_EQ(lookup.folder, install.*c.wanted);
        }
    }
}

// A build links the checkout's folder beside the program: what names the folder names the one the
// author edits, not the link.
TEST(ContentLookup, ALinkBesideTheProgramGivesTheFolderItLinksTo) {
    const Install install;
    const fs::path checkout = install.root.Path() / "checkout" / "content";
    fs::create_directories(checkout);
    // A relative link target is resolved from the folder holding the link, so the two steps up
    // lead from prefix/bin to the root, then down to checkout/content.
    fs::create_symlink(fs::path("..") / ".." / "checkout" / "content", install.beside);
    EXPECT_EQ(LookUpContent({}, install.Places()).folder, checkout);
}

TEST(ContentLookup, AFileNamedContentIsNotAFolder) {
    const Install install;
    // The first place exists here, but as a regular file, so the search must go on to the
    // configured folder.
    std::ofstream(install.beside) << "not a folder";
    fs::create_directories(install.configured);
    EXPECT_EQ(LookUpContent({}, install.Places()).folder, install.configured);
}

TEST(ContentLookup, NothingFoundNamesEveryPlaceLooked) {
    const Install install;
    const ContentLookup lookup = LookUpContent({}, install.Places());
    EXPECT_THAT(lookup.Problems(), ElementsAre(install.beside.string() + ": content folder not found",
                                               install.relocated.string() + ": content folder not found",
                                               install.configured.string() + ": content folder not found"));
}

TEST(ContentLookup, AGivenFolderOverridesTheSearchEvenWhenMissing) {
    const Install install;
    // A folder that the search would find is put in place, to show that the given name wins over
    // it. That name comes back as written and is the only place listed as looked at.
    fs::create_directories(install.beside);
    const ContentLookup lookup = LookUpContent("my-content", install.Places());
    EXPECT_EQ(lookup.folder, "my-content");
    EXPECT_THAT(lookup.looked, ElementsAre("my-content"));
}

TEST(WindowIcon, TheBuildTreesThenTheRelocatedThenTheConfiguredInstallsFirstFile) {
    const Install install;
    // Still holds the "..", so it names prefix/icons/reelplay.png; the comparison below normalises
    // it because the search returns the plain form.
    const fs::path build = install.bin / "../icons/reelplay.png";
    const fs::path relocated = install.root.Path() / "prefix" / "share" / "icons" / "reelplay.png";
    const fs::path configured = install.root.Path() / "configured" / "reelplay.png";
    // Searches anew on each call, so the same question can be asked after every change to the
    // files.
    const auto find = [&] {
        return FindWindowIcon(install.bin, {"../icons/reelplay.png", "../share/icons/reelplay.png"},
                              configured);
    };
    EXPECT_EQ(find(), fs::path()) << "no icon anywhere: the window goes without";
    fs::create_directories(configured);  // a folder is no icon
    EXPECT_EQ(find(), fs::path());
    // The folder has to go before a file can be written under the same name.
    fs::remove(configured);
    // Written from the least preferred to the most: each new file must take over from those
    // already there, until all three exist and the build tree's wins.
    for (const fs::path& file : {configured, relocated, build}) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "png";
        EXPECT_EQ(find(), file.lexically_normal());
    }
    // The relative candidates have nothing to start from without a program folder, so the
    // configured file is chosen although the other two exist.
    EXPECT_EQ(FindWindowIcon({}, {"../icons/reelplay.png"}, configured), configured)
        << "a program folder that is not known leaves only the configured install";
}

TEST(ContentLookup, ProgramDirIsTheFolderOfThisTestProgram) {
    const fs::path dir = ProgramDir();
    ASSERT_FALSE(dir.empty());
    // Finding the test program's own file proves the folder is the right one; the name must match
    // that of the built test program.
    EXPECT_TRUE(fs::is_regular_file(dir / "app_tests")) << dir;
}

}  // namespace
}  // namespace reelplay
