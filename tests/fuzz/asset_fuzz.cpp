// Every authored asset type through the content reader. The first byte picks the type; the rest
// replaces that type's file in a copy of the shipped content (so its references still resolve), and a
// fresh database loads it the way the game does and collects its problems the way check-content
// does. Only AssetError may leave Load, nothing may leave CollectProblems, and a file the check finds
// nothing wrong with must load.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetError.h"
#include "engine/log/Log.h"
#include "engine/prefs/ScratchFolder.h"
#include "game/Collection/CollectionList.h"
#include "game/Collection/CollectionSO.h"
#include "game/DataStorage/Episode/EpisodeDataAsset.h"
#include "game/DataStorage/Episode/EpisodesListAsset.h"
#include "game/DataStorage/Episode/FaceVideoAsset.h"
#include "game/Kernel/Installers/GameSettingsInstaller.h"
#include "game/Kernel/Services/SoundTable.h"
#include "game/Scenes/GameplayLayout.h"
#include "game/Scenes/LobbyLayout.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

struct AssetType {
    const char* path;
    std::function<void(engine::AssetDatabase&, const std::string&)> load;
    std::function<std::vector<engine::json::JsonProblem>(engine::AssetDatabase&, const std::string&)> collect;
};

template <class T>
AssetType Type(const char* path) {
    return {path, [](engine::AssetDatabase& db, const std::string& p) { (void)db.Load<T>(p); },
            [](engine::AssetDatabase& db, const std::string& p) { return db.CollectProblems<T>(p); }};
}

const std::vector<AssetType>& Types() {
    static const std::vector<AssetType> types = {
        Type<game::GameSettingsInstaller>("settings/game-settings.json"),
        Type<game::EpisodesListAsset>("episodes/episodes.json"),
        Type<game::EpisodeDataAsset>("episodes/ep1/episode.json"),
        Type<game::FaceVideoAsset>("episodes/ep1/face.json"),
        Type<game::SoundTable>("audio/sounds.json"),
        Type<game::LobbyLayout>(game::LobbyLayout::File.data()),
        Type<game::GameplayLayout>(game::GameplayLayout::File.data()),
        Type<game::CollectionList>(game::CollectionList::File.data()),
        Type<game::CollectionSO>("episodes/ep1/gallery.json"),
    };
    return types;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped content's JSON files (no media) in a private folder.
struct Content {
    engine::ScratchFolder folder{"reelplay-fuzz-assets"};
    Content() {
        const std::filesystem::path shipped = REELPLAY_SOURCE_DIR "/content";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const std::filesystem::path to = folder.Path() / std::filesystem::relative(entry.path(), shipped);
            fuzz::WriteFile(to, ReadFile(entry.path()));
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Content content;
    fuzz::FuzzInput input(data, size);
    const AssetType& type = Types()[input.Byte() % Types().size()];
    const std::filesystem::path file = content.folder.Path() / type.path;
    const std::string original = ReadFile(file);
    fuzz::WriteFile(file, input.Rest());

    engine::Log log;
    std::vector<engine::json::JsonProblem> problems;
    try {
        engine::AssetDatabase checker(content.folder.Path(), log);
        problems = type.collect(checker, type.path);
    } catch (const std::exception& e) {
        fuzz::Broken(std::string("collecting the problems of ") + type.path + " threw: " + e.what());
    }
    try {
        engine::AssetDatabase game(content.folder.Path(), log);
        type.load(game, type.path);
    } catch (const engine::AssetError& e) {
        if (problems.empty())
            fuzz::Broken(std::string("the check finds nothing wrong with ") + type.path +
                         " but loading it fails: " + e.what());
    } catch (const std::exception& e) {
        fuzz::Broken(std::string("loading ") + type.path +
                     " threw something other than an AssetError: " + e.what());
    }
    fuzz::WriteFile(file, original);
    return 0;
}
