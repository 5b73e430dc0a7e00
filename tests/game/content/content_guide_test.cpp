// docs/content.md, the authors' guide, has a table per content file whose rows are the members the
// file's reader knows, by path as AssetMembers gives it, with a required column. These tests hold the
// guide to the readers: a member added to a record and not documented, one documented and not read, or
// a required column that disagrees, fails with the file's section and the member named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stroke/GesturePatterns.h"
#include "game/Collection/CollectionList.h"
#include "game/Collection/CollectionSO.h"
#include "game/Content/AssetMembers.h"
#include "game/DataStorage/Episode/EpisodeDataAsset.h"
#include "game/DataStorage/Episode/EpisodesListAsset.h"
#include "game/DataStorage/Episode/FaceVideoAsset.h"
#include "game/Gameplay/Video/Model/VideoAreaData.h"
#include "game/Kernel/Installers/GameSettingsInstaller.h"
#include "game/Kernel/Services/SoundTable.h"
#include "game/Scenes/GameplayLayout.h"
#include "game/Scenes/GestureLayout.h"
#include "game/Scenes/LobbyLayout.h"

namespace {

const std::filesystem::path Guide = std::filesystem::path(REELPLAY_SOURCE_DIR) / "docs" / "content.md";

struct GuideRow {
    std::string member;
    std::string required;
    int line = 0;
};

// The member rows of each file section, by the file's name.
using GuideSections = std::map<std::string, std::vector<GuideRow>>;

// Tabs and carriage returns count as blanks, so a guide saved with CRLF line ends parses like any
// other. Text of blanks alone gives an empty string.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

std::string Lower(std::string text) {
    // The parameter is an unsigned char because std::tolower is undefined for a negative value,
    // which a non-ASCII byte can give.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Gives the text between neighbouring bars, trimmed: "| `a` | o | yes |" becomes "`a`", "o" and
// "yes". Whatever follows the last bar is dropped, so a row needs its closing bar to keep its last
// cell.
std::vector<std::string> Cells(std::string_view row) {
    std::vector<std::string> cells;
    std::string_view rest = row;
    rest.remove_prefix(rest.find('|') + 1);
    for (std::size_t bar = rest.find('|'); bar != std::string_view::npos; bar = rest.find('|')) {
        cells.push_back(Trim(rest.substr(0, bar)));
        rest.remove_prefix(bar + 1);
    }
    return cells;
}

// "`x`" gives x; anything else nothing.
std::string Backticked(const std::string& cell) {
    if (cell.size() < 3 || cell.front() != '`' || cell.back() != '`') return {};
    const std::string inner = cell.substr(1, cell.size() - 2);
    // A cell such as "`a` or `b`" also begins and ends with a backtick, but the inner ones show
    // that it isn't a single name.
    return inner.find('`') == std::string::npos ? inner : std::string();
}

// A file section starts at a heading whose whole text is the file's name in backticks and runs to the
// next heading of its level or above. Its tables with a "member" and a "required" column give its rows.
class GuideParser {
public:
    // The sections are moved out at the end, so one parser serves one text; ParseGuide makes a new
    // one each time.
    GuideSections Parse(const std::string& text) {
        std::istringstream lines(text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            if (line.starts_with('#')) {
                Heading(line);
            } else if (!Trim(line).starts_with('|')) {
                // A blank line or prose ends the table, so the next line that starts with a bar is
                // taken as a header row again.
                _inTable = false;
            } else {
                TableLine(Cells(line), number);
            }
        }
        return std::move(_sections);
    }

private:
    // The number of hashes is the level. With "### `x.json`" open at level 3, "#### More on x"
    // leaves it open, while "### Elsewhere" or "## Files" closes it.
    void Heading(const std::string& line) {
        const std::size_t hashes = line.find_first_not_of('#');
        // For a line of hashes alone the search finds nothing; the line's length is used instead,
        // because substr would throw on npos.
        const std::size_t at = hashes == std::string::npos ? line.size() : hashes;
        // Closing comes before the name is looked at, so a heading that names no file still ends
        // the section. A named heading inside an open section replaces it, and the outer file
        // isn't resumed afterwards.
        if (!_file.empty() && at <= _level) _file.clear();
        const std::string named = Backticked(Trim(std::string_view(line).substr(at)));
        if (!named.empty()) {
            _file = named;
            _level = at;
            // Creates the entry even if no table follows, so Mismatches then reports each member
            // as missing instead of the whole section.
            _sections[_file];
        }
        _inTable = false;
    }

    void TableLine(const std::vector<std::string>& cells, int number) {
        if (!_inTable) {
            // The header row names the columns.
            _inTable = true;
            // Forgets the columns of the table before, so that a table without a member or
            // required column can't be read with old positions.
            _member = _required = -1;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (Lower(cells[i]) == "member") _member = static_cast<int>(i);
                if (Lower(cells[i]) == "required") _required = static_cast<int>(i);
            }
            return;
        }
        if (_file.empty() || _member < 0 || _required < 0) return;
        if (cells.size() <= static_cast<std::size_t>(std::max(_member, _required))) return;
        const std::string member = Backticked(cells[static_cast<std::size_t>(_member)]);
        if (member.empty()) return;  // the header's separator row
        // Lower case lets "Yes" and "yes" count as the same answer. Any other word is kept for
        // Mismatches to report.
        _sections[_file].push_back({member, Lower(cells[static_cast<std::size_t>(_required)]), number});
    }

    GuideSections _sections;
    // Name of the open file section, empty while the current line belongs to none.
    std::string _file;
    std::size_t _level = 0;
    // Positions of the two columns in the current table, counted from 0, or -1 if its header lacks
    // them.
    int _member = -1;
    int _required = -1;
    bool _inTable = false;
};

GuideSections ParseGuide(const std::string& text) {
    return GuideParser().Parse(text);
}

// "section `file`: member `path`" followed by what is wrong with it.
std::string MemberProblem(const std::string& section, const std::string& member, const std::string& what) {
    std::string text = section;
    text.append(": member `").append(member).append("`").append(what);
    return text;
}

// What the guide's section for `file` gets wrong about `members`, one message each.
std::vector<std::string> Mismatches(const GuideSections& guide, const std::string& file,
                                    const std::vector<game::AssetMember>& members) {
    // Messages come in a fixed order: repeated rows and odd required values in guide order, then
    // missing or disagreeing members in the reader's order, then unknown rows. The tests compare
    // whole lists, so the order counts.
    std::vector<std::string> problems;
    const std::string section = "section `" + file + "`";
    const auto found = guide.find(file);
    if (found == guide.end()) return {"docs/content.md has no " + section};
    std::map<std::string, const GuideRow*> rows;
    for (const GuideRow& row : found->second) {
        const std::string at = " (line " + std::to_string(row.line) + ")";
        if (const auto [first, fresh] = rows.emplace(row.member, &row); !fresh)
            problems.push_back(MemberProblem(section, row.member,
                                             std::string(at)
                                                 .append(" is listed again (first at line ")
                                                 .append(std::to_string(first->second->line))
                                                 .append(")")));
        if (row.required != "yes" && row.required != "no")
            problems.push_back(MemberProblem(section, row.member,
                                             std::string(at)
                                                 .append(" has required '")
                                                 .append(row.required)
                                                 .append("'; expected yes or no")));
    }
    std::map<std::string, bool> known;
    for (const game::AssetMember& member : members) known.emplace(member.path, member.required);
    for (const game::AssetMember& member : members) {
        const auto row = rows.find(member.path);
        if (row == rows.end()) {
            problems.push_back(MemberProblem(section, member.path, " is missing from its table"));
            continue;
        }
        const std::string wanted = member.required ? "yes" : "no";
        const std::string& given = row->second->required;
        // A value other than yes or no was reported by the loop above, so comparing it too would
        // name the same cell twice.
        if ((given == "yes" || given == "no") && given != wanted)
            problems.push_back(MemberProblem(section, member.path,
                                             std::string(" (line ")
                                                 .append(std::to_string(row->second->line))
                                                 .append(") says required ")
                                                 .append(given)
                                                 .append("; the reader says ")
                                                 .append(wanted)));
    }
    for (const GuideRow& row : found->second)
        if (!known.contains(row.member))
            problems.push_back(MemberProblem(section, row.member,
                                             std::string(" (line ")
                                                 .append(std::to_string(row.line))
                                                 .append(") is not a member the reader knows")));
    return problems;
}

// Ties a guide section to a reader. The file text has to equal the section's heading, placeholders
// such as epN included, and members is called only when the test asks for it.
struct AssetFile {
    std::string file;
    std::function<std::vector<game::AssetMember>()> members;
};

const std::vector<AssetFile>& AssetFiles() {
    // Built once, on the first call. A content file without an entry here isn't compared with the
    // guide, so a new reader needs a line in this list.
    static const std::vector<AssetFile> files{
        {"settings/game-settings.json", game::AssetMembers<game::GameSettingsInstaller>},
        {"audio/sounds.json", game::AssetMembers<game::SoundTable>},
        {"lobby/lobby.json", game::AssetMembers<game::LobbyLayout>},
        {"lobby/collection.json", game::AssetMembers<game::CollectionList>},
        {"episodes/episodes.json", game::AssetMembers<game::EpisodesListAsset>},
        {"episodes/epN/episode.json", game::AssetMembers<game::EpisodeDataAsset>},
        {"episodes/epN/face.json", game::AssetMembers<game::FaceVideoAsset>},
        {"episodes/epN/gallery.json", game::AssetMembers<game::CollectionSO>},
        {"gameplay/tap.json", game::AssetMembers<game::GameplayLayout>},
        {"episodes/epN/video-areas/area-A.json", game::AssetMembers<game::VideoAreaData>},
        {"gameplay/gesture.json", game::AssetMembers<game::GestureLayout>},
        {"gestures/patterns.json", game::AssetMembers<engine::GesturePatterns>},
    };
    return files;
}

std::string ReadGuide() {
    std::ifstream in(Guide, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ContentGuide, EveryFileTableListsExactlyTheMembersItsReaderKnows) {
    const std::string text = ReadGuide();
    ASSERT_FALSE(text.empty()) << "cannot read " << Guide;
    const GuideSections guide = ParseGuide(text);
    for (const AssetFile& asset : AssetFiles()) {
        const std::vector<game::AssetMember> members = asset.members();
        ASSERT_FALSE(members.empty()) << asset.file;
        for (const std::string& problem : Mismatches(guide, asset.file, members)) ADD_FAILURE() << problem;
    }
}

// The check itself, on a small guide: each kind of mismatch is found and named.
TEST(ContentGuide, MismatchesNameTheSectionAndTheMember) {
    const std::vector<game::AssetMember> members{{"a", true}, {"a.b", false}, {"c", false}};
    const std::string head = "# Guide\n\n### `x.json`\n\n| member | type | required |\n|---|---|---|\n";
    struct Case {
        std::string rows;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases{
        {"| `a` | o | yes |\n| `a.b` | n | no |\n| `c` | s | no |\n", {}},
        {"| `a` | o | yes |\n| `c` | s | no |\n",
         {"section `x.json`: member `a.b` is missing from its table"}},
        {"| `a` | o | yes |\n| `a.b` | n | no |\n| `c` | s | no |\n| `d` | s | no |\n",
         {"section `x.json`: member `d` (line 10) is not a member the reader knows"}},
        {"| `a` | o | no |\n| `a.b` | n | no |\n| `c` | s | no |\n",
         {"section `x.json`: member `a` (line 7) says required no; the reader says yes"}},
        {"| `a` | o | yes |\n| `a.b` | n | maybe |\n| `c` | s | no |\n",
         {"section `x.json`: member `a.b` (line 8) has required 'maybe'; expected yes or no"}},
        {"| `a` | o | yes |\n| `a.b` | n | no |\n| `c` | s | no |\n| `c` | s | no |\n",
         {"section `x.json`: member `c` (line 10) is listed again (first at line 9)"}},
    };
    // Equality of the whole list means that an extra message fails as well: the row with maybe
    // must give one problem, not a second one about disagreeing with the reader.
    for (const Case& c : cases)
        EXPECT_EQ(Mismatches(ParseGuide(head + c.rows), "x.json", members), c.problems) << c.rows;
}

TEST(ContentGuide, SectionsEndAtTheNextHeadingOfTheirLevel) {
    const std::vector<game::AssetMember> members{{"a", false}};
    // The rows of the second table belong to no file section, and a table without a member column is
    // not read at all.
    const std::string text =
        "## Files\n### `x.json`\n| member | required |\n|---|---|\n| `a` | no |\n#### More on x\n"
        "| key | played |\n|---|---|\n| `z` | no |\n### Elsewhere\n| member | required |\n|---|---|\n| `b` | "
        "no |\n";
    // "#### More on x" is deeper than the x.json heading, so that section is still open at `z`,
    // and it's the missing member column that keeps `z` out. `b` stays out because "### Elsewhere"
    // has closed the section.
    const GuideSections guide = ParseGuide(text);
    EXPECT_TRUE(Mismatches(guide, "x.json", members).empty());
    EXPECT_EQ(Mismatches(guide, "y.json", members),
              std::vector<std::string>{"docs/content.md has no section `y.json`"});
}

}  // namespace
