#include "game/Kernel/Services/SaveLoad/SaveLoadToPreferencesService.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "game/DataStorage/DataExtensions.h"

namespace game {

SaveLoadToPreferencesService::SaveLoadToPreferencesService(IPersistantProgressService& progressService,
                                                           IProgressProcessor& progressProcessor,
                                                           engine::PreferenceStore& store,
                                                           engine::AssetDatabase& assets, engine::Log& log)
    : _progressProcessor(progressProcessor),
      _progressService(progressService),
      _store(store),
      _assets(assets),
      _log(log) {}

void SaveLoadToPreferencesService::SaveProgress() {
    const std::shared_ptr<PlayerProgress> progress = _progressService.Progress();
    if (progress == nullptr)
        throw std::logic_error("SaveProgress: the progress service holds no progress to save");
    // By index, so a writer that registers an object by mistake cannot leave a dangling iterator.
    const auto& writers = _progressProcessor.ProgressWriters();
    for (std::size_t i = 0; i < writers.size(); ++i) writers[i]->WriteProgress(*progress);
    _store.SetString(_progressKey, DataExtensions::ToJson(*progress));
}

std::shared_ptr<PlayerProgress> SaveLoadToPreferencesService::LoadProgress() {
    if (!_store.HasKey(_progressKey)) return nullptr;
    const std::string text = _store.GetString(_progressKey);
    if (text.empty()) return nullptr;
    try {
        auto progress =
            std::make_shared<PlayerProgress>(DataExtensions::ToDeserialized<PlayerProgress>(text));
        _assets.ResolveReferences(*progress, std::string(_progressKey));
        return progress;
    } catch (const std::exception& e) {
        // Whatever stops the text from becoming a progress, the player's data must survive it.
        KeepUnreadable(text, e.what());
    }
    return nullptr;
}

void SaveLoadToPreferencesService::KeepUnreadable(const std::string& text, const std::string& problem) {
    const std::string what =
        "The stored progress (key '" + std::string(_progressKey) + "') cannot be read: " + problem;
    if (_store.Path().empty()) {
        _log.Error(what +
                   ". The store is in memory, so its text is not kept in a file; a new progress is built.");
        return;
    }
    const std::filesystem::path folder = _store.Path().has_parent_path() ? _store.Path().parent_path() : ".";
    const std::filesystem::path file = UnusedFileName(folder);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            throw std::runtime_error(what + ". Its text could not be kept: writing " + file.string() +
                                     " failed, so it stays under the key and no new progress is built.");
        }
    }
    _log.Error(what + ". Its text is kept in " + file.string() + "; a new progress is built.");
}

std::filesystem::path SaveLoadToPreferencesService::UnusedFileName(const std::filesystem::path& folder) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string stem = std::string("progress-unreadable-") + stamp;
    std::filesystem::path file = folder / (stem + ".json");
    for (int counter = 2; std::filesystem::exists(file); ++counter)
        file = folder / (stem + "-" + std::to_string(counter) + ".json");
    return file;
}

}  // namespace game
