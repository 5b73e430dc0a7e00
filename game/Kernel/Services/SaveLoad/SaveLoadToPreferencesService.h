#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/AssetDatabase.h"
#include "engine/di/InjectConstructor.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Kernel/Services/PersistantProgress/IPersistantProgressService.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"

namespace game {

// Saves the live progress as one compact JSON document under "Progress" (no flush: the store's
// next flush takes it to disk) and reads it back, its asset references bound through the asset
// database so a reloaded progress shares the authored assets of this run.
//
// A stored document that cannot be turned back into a progress is not dropped: its text is written
// to progress-unreadable-<UTC time>.json beside the store file, an error naming the problem is
// logged, and LoadProgress returns nullptr so that a new progress is built.
class SaveLoadToPreferencesService final : public ISaveLoadService {
public:
    static constexpr std::string_view _progressKey = "Progress";

    using Inject = engine::InjectConstructor<IPersistantProgressService&, IProgressProcessor&,
                                             engine::PreferenceStore&, engine::AssetDatabase&, engine::Log&>;

    SaveLoadToPreferencesService(IPersistantProgressService& progressService,
                                 IProgressProcessor& progressProcessor, engine::PreferenceStore& store,
                                 engine::AssetDatabase& assets, engine::Log& log);

    // Throws std::logic_error when the progress service holds no progress yet. An error from a
    // writer stops the save before anything is stored.
    void SaveProgress() override;
    // nullptr when no document is stored, when it is empty, or when it cannot be read (see above).
    // Throws std::runtime_error only when an unreadable document cannot be kept in a file.
    std::shared_ptr<PlayerProgress> LoadProgress() override;

private:
    void KeepUnreadable(const std::string& text, const std::string& problem);
    static std::filesystem::path UnusedFileName(const std::filesystem::path& folder);

    IProgressProcessor& _progressProcessor;
    IPersistantProgressService& _progressService;
    engine::PreferenceStore& _store;
    engine::AssetDatabase& _assets;
    engine::Log& _log;
};

}  // namespace game
