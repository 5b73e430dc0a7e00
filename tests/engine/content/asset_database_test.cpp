/*
 * Loads JSON assets from a temporary folder and checks that references between them bind to shared
 * cached objects and that bad content is reported by path and JSON pointer. The small record types
 * list their members in a Fields template, which names each JSON key. Tests on the fixture write
 * files first, then build a database over that folder and the fixture's log, whose memory sink
 * keeps what was logged. Failures are read as AssetError text through LoadError, or as a list from
 * CollectProblems. The last tests use the JSON functions and the path normalising without a
 * database.
 */
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetRef.h"
#include "engine/content/ContentPath.h"
#include "engine/content/SpriteRef.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "tests/support/TempFolder.h"

namespace content_test {

struct Face {
    std::string clip;
    template <class V>
    void Fields(V& v) {
        v("clip", clip);
    }
};

struct Level {
    std::int32_t id = 0;
    std::string title;
    engine::AssetRef<Face> face;
    engine::SpriteRef icon;
    template <class V>
    void Fields(V& v) {
        // ToJsonText writes members in this order, and the exact text expected in SharedRecordTest
        // depends on it.
        v("id", id);
        v("title", title);
        v("face", face);
        v("icon", icon);
    }
};

struct Pack {
    std::vector<std::shared_ptr<Level>> levels;
    template <class V>
    void Fields(V& v) {
        v("levels", levels);
    }
};

// Refers to another asset of its own kind, to make cycles.
struct Link {
    // Link is still incomplete here, so AssetRef has to accept an incomplete type as its argument.
    engine::AssetRef<Link> next;
    template <class V>
    void Fields(V& v) {
        v("next", next);
    }
};

}  // namespace content_test

namespace engine {
namespace {

using content_test::Face;
using content_test::Level;
using content_test::Link;
using content_test::Pack;
using testing::AllOf;
using testing::HasSubstr;

class AssetDatabaseTest : public testing::Test {
protected:
    // The sink is attached before a test body can build a database, so warnings from the first
    // load are caught too.
    AssetDatabaseTest() { _log.AddSink(_sink); }

    void Write(const std::string& contentPath, const std::string& text) { _folder.Write(contentPath, text); }

    // The AssetError message of a load expected to fail.
    template <class T>
    std::string LoadError(AssetDatabase& database, const std::string& contentPath) {
        // Only AssetError is caught: an exception of another type escapes and fails the test. A
        // load that succeeds is recorded as a failure, but the test goes on to its next check.
        try {
            database.Load<T>(contentPath);
        } catch (const AssetError& e) {
            return e.what();
        }
        ADD_FAILURE() << "loading " << contentPath << " did not fail";
        return {};
    }

    // Members are initialised in declaration order, and _dir is bound from _folder, so _folder has
    // to stay above it.
    const test::TempFolder _folder{"asset-database"};
    const std::filesystem::path& _dir = _folder.Path();
    Log _log;
    std::shared_ptr<MemoryLogSink> _sink = std::make_shared<MemoryLogSink>();
};

TEST_F(AssetDatabaseTest, LoadsOnceAndBindsEveryReferenceToTheCachedAsset) {
    Write("faces/a.json", R"({"clip":"face/a.mp4"})");
    // The second path has a doubled slash and a "." step, yet names the same file as the first.
    // The third level leaves the member out, which gives an unset reference whose Get is null.
    Write("pack.json", R"({"levels":[{"id":1,"face":"faces/a.json","icon":"pictures/1.png"},
                                      {"id":2,"face":"faces//./a.json"},
                                      {"id":3}]})");
    AssetDatabase database(_dir, _log);

    const auto pack = database.Load<Pack>("pack.json");
    ASSERT_EQ(pack->levels.size(), 3u);
    const auto face = database.Load<Face>("faces/a.json");
    EXPECT_EQ(face->clip, "face/a.mp4");
    // Comparing shared pointers compares addresses, so this proves one shared object, not two
    // equal copies.
    EXPECT_EQ(pack->levels[0]->face.Get(), face);
    EXPECT_EQ(pack->levels[1]->face.Get(), face);
    EXPECT_EQ(pack->levels[1]->face.Path(), "faces//./a.json") << "the path is kept as authored";
    EXPECT_FALSE(pack->levels[2]->face.IsSet());
    EXPECT_EQ(pack->levels[2]->face.Get(), nullptr);
    EXPECT_EQ(pack->levels[0]->icon.path, "pictures/1.png");

    EXPECT_EQ(database.Load<Pack>("./pack.json"), pack);
    EXPECT_TRUE(database.IsLoaded("faces/a.json"));
    // Nothing was logged although pictures/1.png was never written: Load does not complain about a
    // missing picture, while CollectProblems does.
    EXPECT_TRUE(_sink->Entries().empty());
}

TEST_F(AssetDatabaseTest, ErrorsNameThePathAndTheProblem) {
    Write("broken.json", R"({"id":)");
    Write("typed.json", R"({"levels":[{"id":1},{"id":"two"}]})");
    Write("refers.json", R"({"id":1,"face":"faces/missing.json"})");
    Write("face.json", R"({"clip":"x"})");
    Write("loop/a.json", R"({"next":"loop/b.json"})");
    Write("loop/b.json", R"({"next":"loop/a.json"})");
    // A folder with a file's name exists but cannot be read as one, so it has its own message,
    // apart from "file not found".
    std::filesystem::create_directories(_dir / "folder.json");
    AssetDatabase database(_dir, _log);
    // Has to come before the Load<Level> of the same path below, which fails because the path is
    // already held as a Face.
    database.Load<Face>("face.json");

    EXPECT_THAT(LoadError<Face>(database, "none.json"),
                AllOf(HasSubstr("Asset 'none.json'"), HasSubstr("file not found")));
    EXPECT_THAT(LoadError<Face>(database, "folder.json"), HasSubstr("not a file"));
    EXPECT_THAT(LoadError<Face>(database, "broken.json"),
                AllOf(HasSubstr("Asset 'broken.json'"), HasSubstr("not valid JSON")));
    EXPECT_THAT(
        LoadError<Pack>(database, "typed.json"),
        AllOf(HasSubstr("Asset 'typed.json'"), HasSubstr("/levels/1/id"), HasSubstr("the string \"two\"")));
    // The error names the asset that was asked for, then the member holding the reference, then
    // the target that could not be found.
    EXPECT_THAT(LoadError<Level>(database, "refers.json"),
                AllOf(HasSubstr("Asset 'refers.json'"), HasSubstr("/face"), HasSubstr("'faces/missing.json'"),
                      HasSubstr("file not found")));
    EXPECT_THAT(LoadError<Link>(database, "loop/a.json"),
                HasSubstr("reference cycle: 'loop/a.json' -> 'loop/b.json' -> 'loop/a.json'"));
    EXPECT_THAT(LoadError<Level>(database, "face.json"),
                AllOf(HasSubstr("already loaded as content_test::Face"), HasSubstr("content_test::Level")));
    // Paths that are absolute, climb out of the folder or name no file are refused. In
    // "a/../../outside.json" the first ".." cancels "a" and the second leaves the root; "a/.."
    // ends at the root itself. The message quotes the path as given.
    for (const std::string bad :
         {"", "/etc/passwd", "../outside.json", "a/../../outside.json", "faces/", "a/.."}) {
        EXPECT_THAT(LoadError<Face>(database, bad), HasSubstr("Asset '" + bad + "'")) << bad;
    }

    EXPECT_FALSE(database.IsLoaded("refers.json"));
    EXPECT_FALSE(database.IsLoaded("loop/b.json"));
    // The missing file is added while the same database lives on, so the load can succeed only if
    // the earlier failure left nothing behind.
    Write("faces/missing.json", R"({"clip":"y"})");
    EXPECT_EQ(database.Load<Level>("refers.json")->face.Get()->clip, "y") << "a failed load is not cached";
}

TEST_F(AssetDatabaseTest, DeepNestingAndRepeatedMembersAreContentErrors) {
    // The brackets sit under "pad", a member Pack does not have, so the depth limit has to hold
    // for ignored values as well. Without one, a recursive reader could run out of stack here.
    Write("deep.json",
          R"({"levels":[],"pad":)" + std::string(50000, '[') + std::string(50000, ']') + R"(,"more":1})");
    Write("twice.json", R"({"levels":[{"id":1,"id":2}]})");
    AssetDatabase database(_dir, _log);

    EXPECT_THAT(LoadError<Pack>(database, "deep.json"),
                AllOf(HasSubstr("Asset 'deep.json'"), HasSubstr("nested deeper than 64 levels")));
    EXPECT_THAT(LoadError<Pack>(database, "twice.json"),
                AllOf(HasSubstr("Asset 'twice.json'"), HasSubstr("/levels/0/id: duplicate member \"id\"")));
    // ElementsAre also fixes the count: the repeated member gives exactly one problem.
    EXPECT_THAT(database.CollectProblems<Pack>("twice.json"),
                testing::ElementsAre(testing::Field(&json::JsonProblem::pointer, "/levels/0/id")));
}

TEST_F(AssetDatabaseTest, UnknownMembersAreLoggedAsWarnings) {
    // "titel" is near enough to "title" to earn a suggestion; "extra" resembles no member of Pack
    // and gets none. Neither stops the load.
    Write("pack.json", R"({"levels":[{"id":1,"titel":"typo"}],"extra":true})");
    AssetDatabase database(_dir, _log);

    database.Load<Pack>("pack.json");

    const auto warnings = _sink->Find(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(
        warnings[0].message,
        "Asset 'pack.json': /levels/0/titel: unknown member \"titel\" (did you mean \"title\"?), ignored");
    EXPECT_EQ(warnings[1].message, "Asset 'pack.json': /extra: unknown member \"extra\", ignored");
}

TEST_F(AssetDatabaseTest, CollectProblemsReportsEveryProblemWithoutLoading) {
    Write("faces/bad.json", R"({"clip":5})");
    // The content is not a real picture, and no problem is expected for it: the check asks whether
    // the file exists, not whether it decodes.
    Write("pictures/there.png", "png");
    Write("pack.json",
          R"({"levels":[{"id":"one","title":2,"face":"faces/bad.json","icon":"pictures/there.png"},
                                      {"id":2,"icon":"pictures/gone.png","face":"faces/gone.json","colour":1}]})");
    Write("good.json", R"({"levels":[{"id":1,"face":"faces/good.json","icon":"pictures/there.png"}]})");
    Write("faces/good.json", R"({"clip":"c"})");
    AssetDatabase database(_dir, _log);

    const auto problems = database.CollectProblems<Pack>("pack.json");

    std::vector<std::string> texts;
    texts.reserve(problems.size());
    for (const auto& p : problems) texts.push_back(json::FormatJsonProblem(p.pointer, p.message));
    // The order matters: problems in the pack's own JSON come first, then those found by following
    // references and pictures. Level 1's text has icon before face, yet face is reported first, as
    // in Level's Fields.
    EXPECT_THAT(texts,
                testing::ElementsAre(
                    HasSubstr("/levels/0/id: expected an integer"),
                    HasSubstr("/levels/0/title: expected a string, found the number 2"),
                    HasSubstr("/levels/1/colour: unknown member \"colour\""),
                    HasSubstr("/levels/0/face: in 'faces/bad.json': /clip: expected a string"),
                    AllOf(HasSubstr("/levels/1/face: in 'faces/gone.json'"), HasSubstr("file not found")),
                    HasSubstr("/levels/1/icon: picture 'pictures/gone.png' not found")));
    EXPECT_THAT(
        database.CollectProblems<Face>("none.json"),
        testing::ElementsAre(testing::Field(&json::JsonProblem::message, HasSubstr("file not found"))));
    EXPECT_TRUE(database.CollectProblems<Pack>("good.json").empty());
    // Checking good.json had to read faces/good.json too, and neither may stay in the cache.
    EXPECT_FALSE(database.IsLoaded("good.json"));
    EXPECT_FALSE(database.IsLoaded("faces/good.json"));
}

TEST_F(AssetDatabaseTest, ResolveReferencesBindsATreeReadFromText) {
    Write("faces/a.json", R"({"clip":"a"})");
    AssetDatabase database(_dir, _log);
    auto pack = json::FromJsonText<Pack>(R"({"levels":[{"face":"faces/a.json"},{"face":""}]})");
    // Text read without a database gives a reference that knows its path but is not bound. Get
    // throws then, unlike the null of an unset reference.
    EXPECT_THROW(pack.levels[0]->face.Get(), std::logic_error);

    // The tree has no file of its own, so the caller's name "Saved" stands in for the asset path
    // in errors.
    database.ResolveReferences(pack, "Saved");

    EXPECT_EQ(pack.levels[0]->face.Get(), database.Load<Face>("faces/a.json"));
    auto broken = json::FromJsonText<Pack>(R"({"levels":[{"face":"faces/b.json"}]})");
    try {
        database.ResolveReferences(broken, "Saved");
        FAIL() << "a missing reference was not reported";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.Path(), "Saved");
        EXPECT_THAT(e.what(), AllOf(HasSubstr("/levels/0/face"), HasSubstr("'faces/b.json'")));
    }
}

TEST(SharedRecordTest, WritesPlainObjectsAndReadsNewRecordsReportingEveryProblem) {
    auto level = std::make_shared<Level>();
    level->id = 4;
    level->face = AssetRef<Face>("faces/a.json");
    // One record listed twice is written out in full twice, so reading gives two separate records:
    // sharing does not survive the round trip.
    Pack pack{{level, level}};
    const std::string text = json::ToJsonText(pack);
    EXPECT_EQ(
        text,
        R"({"levels":[{"id":4,"title":"","face":"faces/a.json","icon":""},{"id":4,"title":"","face":"faces/a.json","icon":""}]})");

    const auto read = json::FromJsonText<Pack>(text);
    ASSERT_EQ(read.levels.size(), 2u);
    EXPECT_NE(read.levels[0], read.levels[1]);
    EXPECT_EQ(read.levels[1]->id, 4);
    EXPECT_EQ(read.levels[1]->face.Path(), "faces/a.json");

    // FromJsonText stops at the first problem, /levels/1/id, while CollectProblems goes on and
    // lists all three.
    const std::string bad = R"({"levels":[{"id":1},{"id":true,"title":3,"face":7}]})";
    try {
        json::FromJsonText<Pack>(bad);
        FAIL() << "bad members were accepted";
    } catch (const json::JsonError& e) {
        EXPECT_EQ(e.Pointer(), "/levels/1/id");
    }
    std::vector<std::string> pointers;
    for (const auto& problem : json::CollectProblems<Pack>(bad)) pointers.push_back(problem.pointer);
    EXPECT_THAT(pointers, testing::ElementsAre("/levels/1/id", "/levels/1/title", "/levels/1/face"));
    EXPECT_THAT(
        json::CollectProblems<Pack>(R"({"levels":[5]})"),
        testing::ElementsAre(json::JsonProblem{"/levels/0", "expected an object, found the number 5"}));
    // A null record is refused when writing, not turned into a JSON null.
    Pack holes{{nullptr}};
    EXPECT_THROW(json::ToJsonText(holes), json::JsonError);
}

TEST(ContentPathTest, NormalisesToOneSpellingPerFile) {
    EXPECT_EQ(NormalizeContentPath("episodes//ep1/./face.json"), "episodes/ep1/face.json");
    // ".." removes the step before it, so "ep2/../ep1" becomes "ep1".
    EXPECT_EQ(NormalizeContentPath("episodes/ep2/../ep1/face.json"), "episodes/ep1/face.json");
    EXPECT_EQ(NormalizeContentPath("face.json"), "face.json");
}

}  // namespace
}  // namespace engine
