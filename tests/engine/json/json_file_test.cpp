/*
 * Checks that plain and gzip JSON files read back as the same text under one size limit, and that
 * errors start with the file's path.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <string>

#include "engine/json/JsonFile.h"
#include "tests/support/TempFolder.h"

namespace engine::json {
namespace {

// Returns void because the ASSERT macros need it; a failed one leaves only this helper, not the
// test that called it.
void WriteGzip(const std::filesystem::path& file, const std::string& text) {
    gzFile out = gzopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    gzclose(out);
}

// The fallback text matches no expected message, so a read that wrongly succeeds shows up in the
// comparison.
std::string ErrorOf(const std::filesystem::path& file, std::size_t limit) {
    try {
        ReadJsonFile(file, limit);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

// A ".gz" file is read inflated, within the same limit as a plain one: a small file that inflates past
// it (a zip bomb) is refused without inflating the rest.
TEST(JsonFile, ReadsGzipWithinTheLimitAndNamesWhatIsWrong) {
    test::TempFolder folder("json-file");
    const std::string text = R"({"drawings": []})";
    folder.Write("plain.json", text);
    WriteGzip(folder.Path() / "packed.json.gz", text);
    EXPECT_EQ(ReadJsonFile(folder.Path() / "plain.json"), text);
    EXPECT_EQ(ReadJsonFile(folder.Path() / "packed.json.gz"), text);

    // 3 MB of spaces pack into less than 64 KB, far below the 1 MB limit, so the refusal has to
    // come from counting inflated bytes, not from the size on disk.
    WriteGzip(folder.Path() / "bomb.json.gz", std::string(3 << 20, ' '));
    EXPECT_LT(std::filesystem::file_size(folder.Path() / "bomb.json.gz"), 64u << 10);
    const auto bomb = folder.Path() / "bomb.json.gz";
    EXPECT_EQ(ErrorOf(bomb, 1 << 20),
              bomb.string() + ": is larger than 1 MB, more than any drawings or patterns file");
    folder.Write("big.json", std::string(3 << 20, ' '));
    EXPECT_EQ(ErrorOf(folder.Path() / "big.json", 1 << 20),
              (folder.Path() / "big.json").string() +
                  ": is larger than 1 MB, more than any drawings or patterns file");

    // A gzip file cut short.
    std::string packed;
    {
        std::ifstream in(folder.Path() / "packed.json.gz", std::ios::binary);
        packed.assign(std::istreambuf_iterator<char>(in), {});
    }
    folder.Write("cut.json.gz", packed.substr(0, packed.size() / 2));
    const std::string cut = ErrorOf(folder.Path() / "cut.json.gz", 1 << 20);
    // Position 0 means the message begins with the path; the wording after "cannot be inflated" is
    // left open.
    EXPECT_EQ(cut.find((folder.Path() / "cut.json.gz").string() + ": cannot be inflated"), 0u) << cut;
}

}  // namespace
}  // namespace engine::json
