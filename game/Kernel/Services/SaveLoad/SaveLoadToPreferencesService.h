#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/AssetDatabase.h"
#include "engine/di/InjectConstructor.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Kernel/MainSettings.h"
#include "game/Kernel/Services/PersistantProgress/IPersistantProgressService.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"

namespace game {

// Saves the live progress as one compact JSON document under "Progress" (no flush: the store's
// next flush takes it to disk) and reads it back, its asset references bound through the asset
// database so a reloaded progress shares the authored assets of this run.
//
// A stored document that cannot be turned back into a progress (not JSON, nested too deep, a
// member of the wrong type or given twice, none of the top-level members of a progress, or larger
// than MaxDocumentBytes) is not dropped: its text is kept in progress-unreadable-<content hash>.json
// beside the store file, once however often it is met, an error naming the problem is logged, and
// LoadProgress returns nullptr so that a new progress is built. An asset reference that no longer
// loads (content renamed since the save) does not cost the progress: the reference of the same
// record in the authored episode of the same id is taken instead, with a warning.
class SaveLoadToPreferencesService final : public ISaveLoadService {
public:
    static constexpr std::string_view _progressKey = "Progress";
    // Far above any real progress (tens of kilobytes); reading more would only cost memory.
    static constexpr std::size_t MaxDocumentBytes = std::size_t{16} * 1024 * 1024;

    using Inject =
        engine::InjectConstructor<IPersistantProgressService&, IProgressProcessor&, engine::PreferenceStore&,
                                  engine::AssetDatabase&, MainSettings&, engine::Log&>;

    SaveLoadToPreferencesService(IPersistantProgressService& progressService,
                                 IProgressProcessor& progressProcessor, engine::PreferenceStore& store,
                                 engine::AssetDatabase& assets, MainSettings& mainSettings, engine::Log& log);

    // Throws std::logic_error when the progress service holds no progress yet. An error from a
    // writer stops the save before anything is stored.
    void SaveProgress() override;
    // nullptr when no document is stored, when it is empty, or when it cannot be read (see above).
    // Throws std::runtime_error only when an unreadable document cannot be kept in a file.
    std::shared_ptr<PlayerProgress> LoadProgress() override;

private:
    void ResolveReferences(PlayerProgress& progress);
    // Binds one stored asset reference; one that no longer loads takes the authored episode's reference at
    // `pointer` (within the episode) instead, or none, with a warning naming `storedPointer`.
    template <class T>
    void ResolveReference(T& reference, std::int32_t episodeId, const std::string& pointer,
                          const std::string& storedPointer);
    // The authored episode with this id, or nullptr.
    EpisodeData* AuthoredEpisode(std::int32_t id) const;
    void KeepUnreadable(const std::string& text, const std::string& problem);
    // The file that holds this text: an existing copy of it, or a free name for a new one.
    static std::filesystem::path CopyFileName(const std::filesystem::path& folder, const std::string& text,
                                              bool& exists);

    IProgressProcessor& _progressProcessor;
    IPersistantProgressService& _progressService;
    engine::PreferenceStore& _store;
    engine::AssetDatabase& _assets;
    MainSettings& _mainSettings;
    engine::Log& _log;
};

}  // namespace game
