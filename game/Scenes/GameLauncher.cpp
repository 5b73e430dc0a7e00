/*
 * Brings a game up from a content folder and later feeds changed content into the running one.
 * Start readies the settings and the start scene, then builds the project context; the game
 * pointer is filled last, so it tells the other methods whether the game is up. ReloadContent
 * copies new values into the settings object the context was built with, so that object has to
 * stay the same one for the whole run.
 */
#include "game/Scenes/GameLauncher.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetDatabase.h"
#include "engine/context/Context.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/DataStorage/ProgressRefresh.h"
#include "game/Kernel/Game.h"
#include "game/Kernel/Installers/BootstrapInstaller.h"
#include "game/Kernel/Installers/GameSettingsInstaller.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/Kernel/Services/PersistantProgress/IPersistantProgressService.h"
#include "game/Kernel/Services/SoundTable.h"
#include "game/Scenes/GameScenes.h"
#include "game/Scenes/SaveProblemNotice.h"

namespace game {

GameLauncher::GameLauncher(engine::Engine& engine, std::filesystem::path contentDir)
    : _engine(engine),
      _contentDir(std::move(contentDir)),
      _assets(std::make_unique<engine::AssetDatabase>(_contentDir, engine.GetLog())) {}

GameLauncher::~GameLauncher() = default;

void GameLauncher::Start() {
    _settings = _assets->Load<GameSettingsInstaller>(kSettingsAsset);
    // The name is replaced before BuildProjectContext hands the settings to the context, so the
    // installer already sees the override. The authored name is logged first because the
    // assignment overwrites it.
    if (!_gameSceneOverride.empty()) {
        std::string& authored = _settings->gameSettings.mainSettings.gameSceneName;
        _engine.GetLog().Info("Playing the gameplay scene '" + _gameSceneOverride + "' for this run (" +
                              kSettingsAsset + " names '" + authored + "')");
        // The loaded record is this run's own: the file is left as authored.
        authored = _gameSceneOverride;
    }
    RegisterGameScenes(_engine);
    // The start scene is in place before the project context composes, as when the application opens in it.
    _engine.Scenes().LoadScene(kStartSceneName);
    BuildProjectContext();
}

void GameLauncher::BuildProjectContext() {
    engine::ProjectContext& context = engine::ProjectContext::Of(_engine);
    engine::GameObject& root = context.gameObject();
    auto& bootstrap = root.AddComponent<BootstrapInstaller>();

    engine::GameObject& audioObject = root.CreateChild("AudioService");
    auto& music = audioObject.CreateChild("MusicSource").AddComponent<engine::AudioSource>();
    music.SetLoop(true);
    auto& sfx = audioObject.CreateChild("SfxSource").AddComponent<engine::AudioSource>();
    auto& audio = audioObject.AddComponent<AudioService>();
    audio.ApplySoundTable(SoundTable::Load(_contentDir / kSoundTable), music, sfx);
    _engine.Services().Add<AudioService>(audio, audio.Lifetime());
    root.CreateChild("SaveProblemNotice").AddComponent<SaveProblemNotice>();

    // The installer captures two plain pointers that own nothing: the engine belongs to the caller
    // and the asset database to this launcher, so both have to outlive the container's use of
    // them.
    engine::Engine* eng = &_engine;
    engine::AssetDatabase* assets = _assets.get();
    context.AddInstaller([eng, assets](engine::Container& c) {
        c.Bind<engine::Engine>().FromInstance(*eng).AsSingle();
        c.Bind<engine::Log>().FromInstance(eng->GetLog()).AsSingle();
        c.Bind<engine::PreferenceStore>().FromInstance(eng->Prefs()).AsSingle();
        c.Bind<engine::AssetDatabase>().FromInstance(*assets).AsSingle();
    });
    context.AddInstaller(bootstrap);
    context.AddInstaller(*_settings);
    context.Run();
    // Set only once Run has returned: if Run throws, the pointer stays null and ReloadContent
    // refuses to work.
    _game = &context.GetContainer().Resolve<Game>();
}

void GameLauncher::ReloadContent() {
    if (_game == nullptr) throw std::logic_error("the content was to be reloaded before the game started");
    // Both caches are emptied before the first read, so that the settings and clips are read anew
    // instead of being served from what was kept.
    _assets->Clear();
    engine::AudioSystem::Of(_engine).ClearClipCache();
    // The values in use are overwritten only after this load has returned, so a settings file that
    // cannot be read leaves them as they were.
    const std::shared_ptr<GameSettingsInstaller> fresh = _assets->Load<GameSettingsInstaller>(kSettingsAsset);
    // The bound settings object stays the one the states hold; only its values change.
    _settings->gameSettings = fresh->gameSettings;
    // The run's gameplay scene outlasts a reload of the file that names another.
    if (!_gameSceneOverride.empty()) _settings->gameSettings.mainSettings.gameSceneName = _gameSceneOverride;
    AudioService* audio = _engine.Services().Find<AudioService>();
    if (audio != nullptr) audio->ReloadSounds(SoundTable::Load(_contentDir / kSoundTable));
    const auto& episodes = _settings->gameSettings.mainSettings.defaultEpisodes.Get();
    auto& progressService =
        engine::ProjectContext::Of(_engine).GetContainer().Resolve<IPersistantProgressService>();
    // Without authored episodes or a live progress there is nothing to bring together, and the
    // step is skipped.
    if (episodes != nullptr && progressService.Progress() != nullptr)
        RefreshAuthored(*progressService.Progress(), *episodes);
}

std::optional<std::string> GameLauncher::CurrentStateName() const {
    if (!_game || !_game->StateMachine) return std::nullopt;
    return ToString(_game->StateMachine->CurrentState());
}

std::optional<std::string> GameLauncher::CurrentMusicName() const {
    const AudioService* audio = _engine.Services().Find<AudioService>();
    // A missing service and a silent one end the same way: the key is empty and the caller gets
    // nullopt.
    const std::optional<AudioKey> key = audio ? audio->PlayingMusic() : std::nullopt;
    if (!key) return std::nullopt;
    return AudioKeyName(*key);
}

}  // namespace game
