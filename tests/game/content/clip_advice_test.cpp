/*
 * Checks the advice on videos that play but are costly to decode or loop with a jump. The tests
 * write a ContentFixture into a temporary folder, some with clips made by ffmpeg put in place of
 * its own, and read the advice either alone, through ClipWarnings, or along with the check,
 * through CheckContentWithAdvice. The made clips are encoded on first use and shared as bytes in
 * memory, so no test relies on another's folder. The last test reads the repository's own content
 * instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/Content/ClipAdvice.h"
#include "game/Content/ContentChecker.h"
#include "tests/game/content/ContentFixture.h"

namespace game {
namespace {

using content_test::ContentFixture;
using content_test::TempFolder;
using ::testing::AllOf;
using ::testing::HasSubstr;

const std::filesystem::path RepositoryContent = std::filesystem::path(REELPLAY_SOURCE_DIR) / "content";

// The source stands between double quotes and the path between single quotes of one shell command,
// so neither may hold its own kind of quote. The fading clip relies on this: the single quotes
// round its brightness formula reach ffmpeg unchanged.
std::string MakeVideo(const TempFolder& folder, const std::string& name, const std::string& source) {
    const std::filesystem::path file = folder.Path() / name;
    const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i \"" + source +
                                "\" -c:v libx264 -pix_fmt yuv420p '" + file.string() + "'";
    // A status other than 0 covers a missing ffmpeg as well as a failed encode. Without the throw,
    // an absent file would be read below as an empty clip.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot make a test clip: " + command);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Clips that play, but: a phone-sized 60 fps one (4.5 times the decoding), and one that fades from dark to
// light, which loops with a jump.
struct Clips {
    std::string heavy;
    std::string fading;
    static const Clips& Get() {
        // Built on the first call only. If an encode throws, the static stays unset and the next
        // call tries again.
        static const Clips clips = [] {
            const TempFolder folder("advice-clips");
            // 0.1 seconds at 60 pictures a second is just six pictures, which keeps the large
            // encode short. The fading clip starts at brightness 16 and gains 100 a second, so the
            // last of its 60 pictures is near 16 + 100 * 59 / 30, about 212.
            return Clips{MakeVideo(folder, "heavy.mp4", "color=c=gray:s=1080x1920:r=60:d=0.1"),
                         MakeVideo(folder, "fading.mp4",
                                   "color=c=black:s=64x64:r=30:d=2,format=gray,geq=lum='16+100*T'")};
        }();
        return clips;
    }
};

TEST(ClipAdvice, NamesEachVideoByTheMemberThatNamesItWithItsRole) {
    const TempFolder folder("advice-roles");
    ContentFixture content;
    content.Write(folder);
    std::map<std::string, std::pair<std::string, bool>> roles;
    for (const NamedClip& clip : NamedClips(folder.Path())) roles[clip.video] = {clip.role, clip.loops};
    const std::map<std::string, std::pair<std::string, bool>> expected = {
        {"ep1/area-1-idle.mp4", {"idle", true}},    {"ep1/area-1-smile.mp4", {"smile", false}},
        {"ep1/area-1-final.mp4", {"final", false}}, {"ep1/chapter-1.mp4", {"chapter", true}},
        {"ep1/face-hard.mp4", {"smile", false}},    {"ep1/preview.mp4", {"preview", false}},
        {"ep1/gallery-1.mp4", {"final", false}},
    };
    // Looks up just the videos listed, so NamedClips may return others without failing the test.
    for (const auto& [video, role] : expected) {
        ASSERT_TRUE(roles.contains(video)) << video;
        EXPECT_EQ(roles.at(video), role) << video;
    }
}

// The warnings of the fixture below: the costly idle clip and the chapter loop that jumps.
void ExpectTheWarnings(const TempFolder& folder, const std::vector<ContentProblem>& warnings) {
    ASSERT_EQ(warnings.size(), 2U);  // in the order the file names them
    const std::string clip = (folder.Path() / "StreamingAssets/ep1/area-1-idle.mp4").string();
    EXPECT_EQ(warnings[1].file, "episodes/ep1/episode.json");
    EXPECT_EQ(warnings[1].pointer, "/episodeData/girlAreas/0/pathIdleVideo");
    // The suggested command has to carry the clip's full path on disk, not its content path, and
    // the role of the member that names it.
    EXPECT_THAT(warnings[1].message,
                AllOf(HasSubstr("1080 x 1920, 60 pictures a second"), HasSubstr("4.5 times"),
                      HasSubstr("`reelplay import-clip " + clip), HasSubstr("--role idle`")));
    EXPECT_EQ(warnings[0].file, "episodes/ep1/episode.json");
    EXPECT_EQ(warnings[0].pointer, "/episodeData/chapters/1/backVideoPath");
    EXPECT_THAT(warnings[0].message,
                AllOf(HasSubstr("'ep1/chapter-2.mp4' jumps"), HasSubstr("reelplay find-loop")));
}

TEST(ClipAdvice, WarnsOfCostlyClipsAndJumpingLoopsWithoutRefusingThem) {
    const TempFolder folder("advice");
    ContentFixture content;
    content.media["StreamingAssets/ep1/area-1-idle.mp4"] = Clips::Get().heavy;
    content.media["StreamingAssets/ep1/chapter-2.mp4"] = Clips::Get().fading;
    // Played once, a final video may end anywhere.
    content.media["StreamingAssets/ep1/area-2-final.mp4"] = Clips::Get().fading;
    content.Write(folder);

    EXPECT_TRUE(CheckContent(folder.Path()).empty()) << "warnings are not problems";
    // On their own, and read while the check has each clip open, as check-content reads them.
    const AdvisedCheck advised = CheckContentWithAdvice(folder.Path());
    EXPECT_TRUE(advised.problems.empty());
    for (const std::vector<ContentProblem>& warnings : {ClipWarnings(folder.Path()), advised.warnings}) {
        ExpectTheWarnings(folder, warnings);
    }
}

TEST(ClipAdvice, AClipTheCheckRefusesGetsAProblemAndNoWarning) {
    const TempFolder folder("advice-refused");
    ContentFixture content;
    // The whole clip would earn the cost warning, so the empty warnings below show that a clip
    // which fails to play is left out of the advice.
    content.media["StreamingAssets/ep1/area-1-idle.mp4"] = Clips::Get().heavy.substr(0, 600);
    content.Write(folder);
    const AdvisedCheck advised = CheckContentWithAdvice(folder.Path());
    std::vector<std::string> pointers;
    for (const ContentProblem& problem : advised.problems) pointers.push_back(problem.pointer);
    EXPECT_THAT(pointers, ::testing::ElementsAre("/episodeData/girlAreas/0/pathIdleVideo"));
    EXPECT_THAT(advised.warnings, ::testing::IsEmpty());
}

TEST(ClipAdvice, TheShippedClipsNeedNoAdvice) {
    // One clip stands for all the demo media: without it the test is skipped, not failed.
    if (!std::filesystem::exists(RepositoryContent / "StreamingAssets/ep1/area-1-idle.mp4"))
        GTEST_SKIP() << "the demo media is missing: run tools/make-content to make it";
    std::vector<std::string> warnings;
    for (const ContentProblem& warning : ClipWarnings(RepositoryContent))
        warnings.push_back(Describe(warning));
    EXPECT_THAT(warnings, ::testing::IsEmpty());
}

}  // namespace
}  // namespace game
