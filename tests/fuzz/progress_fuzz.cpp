// The stored progress document as the game loads it at start (SaveLoadToPreferencesService on the
// shipped episodes): any text either becomes a progress, which saves and loads again to the same
// document, or is kept aside with an error in the log. Nothing may escape.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/AssetDatabase.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/DataStorage/DataExtensions.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/Kernel/MainSettings.h"
#include "game/Kernel/Services/PersistantProgress/PersistantProgressService.h"
#include "game/Kernel/Services/SaveLoad/ProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/SaveLoadToPreferencesService.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

struct World {
    engine::Log log;
    engine::AssetDatabase assets{REELPLAY_SOURCE_DIR "/content", log};
    game::MainSettings settings;
    World() { settings.defaultEpisodes.Bind(assets.Load<game::EpisodesListAsset>("episodes/episodes.json")); }
};

World& Shared() {
    static World world;  // the authored episodes load once; the progress never changes them
    return world;
}

std::string Load(World& world, std::string_view text, std::shared_ptr<game::PlayerProgress>& loaded) {
    engine::PreferenceStore store({}, world.log);
    store.SetString("Progress", text);
    game::PersistantProgressService progressService;
    game::ProgressProcessor processor;
    game::SaveLoadToPreferencesService service(progressService, processor, store, world.assets,
                                               world.settings, world.log);
    loaded = service.LoadProgress();
    if (!loaded) return {};
    progressService.SetProgress(loaded);
    store.DeleteAll();
    service.SaveProgress();
    return store.GetString("Progress");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& world = Shared();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        std::shared_ptr<game::PlayerProgress> first;
        const std::string saved = Load(world, text, first);
        if (!first) return 0;
        std::shared_ptr<game::PlayerProgress> second;
        const std::string again = Load(world, saved, second);
        if (!second) fuzz::Broken("a saved progress does not load again: " + saved.substr(0, 400));
        if (again != saved)
            fuzz::Broken("a progress saved, loaded and saved again changed: " + saved.substr(0, 400));
    } catch (const std::exception& e) {
        fuzz::Broken(std::string("loading the stored progress threw: ") + e.what());
    }
    return 0;
}
