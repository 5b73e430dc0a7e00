/*
 * Saves the live progress as JSON text under one preference key and rebuilds it from there. Saving
 * lets the registered writers update the progress before it is serialized and flushed. Loading
 * parses the text, rebinds its asset references, with the authored episodes as fallback, and then
 * converts old canvas positions. Text that cannot be parsed or is too large is copied to a file
 * beside the store before LoadProgress returns nullptr, because the caller then builds a new
 * progress that may replace it under the same key.
 */
#include "game/Kernel/Services/SaveLoad/SaveLoadToPreferencesService.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/json/JsonText.h"
#include "engine/json/JsonWalker.h"
#include "engine/log/FrameWork.h"
#include "game/DataStorage/DataExtensions.h"
#include "game/DataStorage/PositionUpgrade.h"

namespace game {

namespace {

// FNV-1a: stable across runs and builds, so a copy's name says which text it holds.
std::uint64_t ContentHash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        // Where char is signed, a byte above 127 would widen to a negative number and flip the
        // upper bits of the hash; the cast keeps the result the same on every platform. The
        // multiplication wraps modulo 2^64.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool FileHolds(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    // A missing or unreadable file ends here, and comparing sizes first spares reading a file that
    // cannot match. It also means the loop needs no check for extra bytes after the text.
    if (std::filesystem::file_size(file, error) != text.size() || error) return false;
    // In pieces: a kept document may be as large as the store allowed.
    std::ifstream in(file, std::ios::binary);
    std::vector<char> piece(std::size_t{1} << 16);
    for (std::size_t at = 0; at < text.size(); at += piece.size()) {
        // The last piece is usually shorter: a text of 150000 bytes is compared as 65536, 65536
        // and 18928 bytes.
        const std::size_t length = std::min(piece.size(), text.size() - at);
        if (!in.read(piece.data(), static_cast<std::streamsize>(length))) return false;
        if (std::string_view(piece.data(), length) != std::string_view(text).substr(at, length)) return false;
    }
    return true;
}

// The AssetRef of type R at `pointer` in a record tree, or nullptr.
template <class R, class T>
const R* FindReference(T& tree, const std::string& pointer) {
    static_assert(!std::is_const_v<T>, "the walker visits the members of mutable records");
    const R* found = nullptr;
    // The walk hands over members of many types, so the type is tested at compile time and the
    // pointer text only for members of type R. The result points into the tree and is valid only
    // as long as that member is.
    engine::json::Walk(tree, [&](auto& value, const std::string& at) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, R>) {
            if (found == nullptr && at == pointer) found = &value;
        }
    });
    return found;
}

}  // namespace

SaveLoadToPreferencesService::SaveLoadToPreferencesService(IPersistantProgressService& progressService,
                                                           IProgressProcessor& progressProcessor,
                                                           engine::PreferenceStore& store,
                                                           engine::AssetDatabase& assets,
                                                           MainSettings& mainSettings, engine::Log& log)
    : _progressProcessor(progressProcessor),
      _progressService(progressService),
      _store(store),
      _assets(assets),
      _mainSettings(mainSettings),
      _log(log) {}

void SaveLoadToPreferencesService::SaveProgress() {
    const std::shared_ptr<PlayerProgress> progress = _progressService.Progress();
    if (progress == nullptr)
        throw std::logic_error("SaveProgress: the progress service holds no progress to save");
    // By index, so a writer that registers an object by mistake cannot leave a dangling iterator.
    const auto& writers = _progressProcessor.ProgressWriters();
    // The writers change the live progress itself, so it must be serialized after this loop. If
    // one throws, the changes made by earlier writers remain in memory.
    for (std::size_t i = 0; i < writers.size(); ++i) writers[i]->WriteProgress(*progress);
    {
        const engine::FrameWork work("progress document");
        _store.SetString(_progressKey, DataExtensions::ToJson(*progress));
    }
    // One flush for the progress and what its writers stored with it (a win's LAST_GAME_INFO and unlock):
    // kept together or not at all. A flush that fails keeps them for the next one.
    _store.Flush();
}

std::shared_ptr<PlayerProgress> SaveLoadToPreferencesService::LoadProgress() {
    if (!_store.HasKey(_progressKey)) return nullptr;
    const std::string text = _store.GetString(_progressKey);
    if (text.empty()) return nullptr;
    // Checked before parsing, so an oversized text never costs the memory of a JSON tree.
    if (text.size() > MaxDocumentBytes) {
        KeepUnreadable(text, "it holds " + std::to_string(text.size()) + " bytes, more than the " +
                                 std::to_string(MaxDocumentBytes) + " a progress document may have");
        return nullptr;
    }
    std::shared_ptr<PlayerProgress> progress;
    try {
        progress = std::make_shared<PlayerProgress>(DataExtensions::ToDeserialized<PlayerProgress>(text));
    } catch (const std::exception& e) {
        // Whatever stops the text from becoming a progress, the player's data must survive it.
        KeepUnreadable(text, e.what());
        return nullptr;
    }
    // Parsing yields references that hold only a path; this step loads the assets behind them. It
    // runs outside the try block, as a reference that fails to load is replaced one by one and
    // does not make the document unreadable.
    ResolveReferences(*progress);
    if (const std::size_t converted = ConvertCanvasPositions(*progress); converted > 0)
        _log.Info("The stored progress (key '" + std::string(_progressKey) + "') placed its " +
                  std::to_string(converted) +
                  " area points in canvas units: they are now fractions of the chapter screen");
    return progress;
}

template <class T>
void SaveLoadToPreferencesService::ResolveReference(T& reference, std::int32_t episodeId,
                                                    const std::string& pointer,
                                                    const std::string& storedPointer) {
    if (!reference.IsSet()) return;
    try {
        // Only an AssetError leads to the fallback below; another exception leaves LoadProgress.
        reference.Bind(_assets.Load<typename T::Asset>(reference.Path()));
        return;
    } catch (const engine::AssetError& e) {
        EpisodeData* authored = AuthoredEpisode(episodeId);
        // The pointer is relative to the episode, so the same text finds the matching member in
        // the authored episode. An unknown episode id, or a member absent there, gives nullptr and
        // the reference is dropped.
        const T* replacement = authored == nullptr ? nullptr : FindReference<T>(*authored, pointer);
        std::string what = "The stored progress (key '";
        what.append(_progressKey)
            .append("'): ")
            .append(storedPointer)
            .append(": cannot load the referenced asset (")
            .append(engine::json::Excerpt(e.what(), 400))
            .append("); ");
        if (replacement != nullptr && replacement->IsSet()) {
            _log.Warning(what + "the authored '" + replacement->Path() + "' of episode " +
                         std::to_string(episodeId) + " is taken instead");
            reference = *replacement;
        } else {
            _log.Warning(what + "the authored episode " + std::to_string(episodeId) +
                         " names none there, so the reference is dropped");
            reference = T();
        }
    }
}

void SaveLoadToPreferencesService::ResolveReferences(PlayerProgress& progress) {
    for (std::size_t i = 0; i < progress.episodes.size(); ++i) {
        const std::shared_ptr<EpisodeData>& episode = progress.episodes[i];
        if (episode == nullptr) continue;
        // The index names the place in the stored document for warnings, while the authored
        // episode is looked up by id, so the two lists need not be in the same order. For the
        // third episode the base is "/episodes/2".
        const std::string base = "/episodes/" + std::to_string(i);
        engine::json::Walk(*episode, [&](auto& value, const std::string& pointer) {
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (engine::IsAssetRef<T>)
                ResolveReference(value, episode->id, pointer, base + pointer);
        });
    }
}

EpisodeData* SaveLoadToPreferencesService::AuthoredEpisode(std::int32_t id) const {
    const auto& list = _mainSettings.defaultEpisodes;
    if (!list.IsResolved()) return nullptr;
    for (const auto& entry : list.Get()->episodeAssets) {
        // Entries that are not resolved or carry no data are passed over, and the first one with
        // the id wins. The returned pointer does not own the episode; the asset keeps it.
        if (!entry.IsResolved() || entry.Get()->episodeData == nullptr) continue;
        if (entry.Get()->episodeData->id == id) return entry.Get()->episodeData.get();
    }
    return nullptr;
}

void SaveLoadToPreferencesService::KeepUnreadable(const std::string& text, const std::string& problem) {
    const std::string what = "The stored progress (key '" + std::string(_progressKey) +
                             "') cannot be read: " + engine::json::Excerpt(problem, 600);
    if (_store.Path().empty()) {
        _log.Error(what +
                   ". The store is in memory, so its text is not kept in a file; a new progress is built.");
        return;
    }
    // A store path that is a bare file name has no parent, so the copy goes to the current
    // directory.
    const std::filesystem::path folder = _store.Path().has_parent_path() ? _store.Path().parent_path() : ".";
    bool exists = false;
    const std::filesystem::path file = CopyFileName(folder, text, exists);
    if (exists) {
        _log.Error(what + ". Its text was kept before, in " + file.string() + "; a new progress is built.");
        return;
    }
    {
        std::ofstream out(file, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffered bytes, so a write that fails late, as on a full disk, shows
        // in the check that follows.
        out.close();
        if (!out) {
            std::error_code ignored;
            // A partial file left here would not match the text at the next load, and CopyFileName
            // would move on to a numbered name.
            std::filesystem::remove(file, ignored);
            // Throwing keeps LoadProgress from returning nullptr, which would lead to a new
            // progress being saved over the only copy of the text.
            throw std::runtime_error(what + ". Its text could not be kept: writing " + file.string() +
                                     " failed, so it stays under the key and no new progress is built.");
        }
    }
    _log.Error(what + ". Its text is kept in " + file.string() + "; a new progress is built.");
}

std::filesystem::path SaveLoadToPreferencesService::CopyFileName(const std::filesystem::path& folder,
                                                                 const std::string& text, bool& exists) {
    // Sixteen hex digits and the terminating zero; the format pads with zeros so that names have
    // equal length.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(ContentHash(text)));
    const std::string stem = std::string("progress-unreadable-") + hash;
    std::filesystem::path file = folder / (stem + ".json");
    // Another text with the same hash gets a numbered name of its own.
    for (int counter = 2;; ++counter) {
        // The names tried are stem.json, stem-2.json, stem-3.json and so on, until one is free or
        // already holds this text. Because the name comes from the content, meeting the same
        // unreadable text on every start does not pile up copies.
        std::error_code error;
        if (!std::filesystem::exists(file, error)) break;
        if (FileHolds(file, text)) {
            exists = true;
            return file;
        }
        file = folder / (stem + "-" + std::to_string(counter) + ".json");
    }
    exists = false;
    return file;
}

}  // namespace game
