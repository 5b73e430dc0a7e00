#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/widgets/Link.h"
#include "game/DataStorage/Episode/EpisodeStanding.h"
#include "game/Kernel/Services/AudioKey.h"
#include "game/Kernel/Services/SaveLoad/IWritePlayerProgress.h"

namespace engine {
class ViewManager;
}

namespace game {

class AudioService;
class ChapterView;
class Game;
class IProgressProcessor;
class ISaveLoadService;
class MediaControl;
struct EpisodeData;
struct PlayerProgress;

// The lobby's coordinator: the selected episode and the area last started, the lobby's views and
// popups, its music and the chapter's background video, and the start of an area.
//
// A selected episode that the progress lacks, or one without an entry in audioKeys, is logged as an
// error naming the id; the lobby goes on without the missing part.
class MainMenuMediator : public engine::Component,
                         public engine::IInitializable,
                         public IWritePlayerProgress {
public:
    static constexpr std::string_view PLAYED_ID_EPISODE = "PLAYED_ID_EPISODE";
    static constexpr std::string_view Category = "Lobby";

    // Authored.
    engine::Link<ChapterView> _chapterView;
    // Entry i is the lobby track of episode id i + 1.
    std::vector<AudioKey> audioKeys;
    AudioKey mainMenuAudioKey = AudioKey::BackMusic;

    void Construct(Game& game, AudioService& audioService, ISaveLoadService& saveLoadService,
                   IProgressProcessor& progressProcessor, MediaControl& mediaControl);
    void Initialize() override;
    void ReadProgress(PlayerProgress& progress) override;
    void WriteProgress(PlayerProgress& progress) override;

    void SelectEpisode(std::int32_t id);
    void StartGameplay(std::int32_t areaId);
    void SaveProgress();
    void UpdateChapterView();

    void ShowMainMenuPanel();
    void HideMainMenuPanel();
    void ShowEpisodePanel();
    void HideEpisodePanel();
    void ShowChapterPanel();
    void HideChapterPanel();
    void ShowSettingsPanel();
    void HideSettingsPanel();
    void ShowChapterCompletePopup(std::function<void()> onNext);
    void ShowEpisodeCompletePopup();

    std::int32_t SelectedEpisodeId() const { return _selectedEpisodeId; }
    // How far the player is in that episode; nullopt before the progress is read or for an episode it
    // lacks (a card still to come). Cheap enough to ask every frame.
    std::optional<EpisodeStanding> Standing(std::int32_t episodeId) const;
    std::int32_t SelectedAreaId() const { return _selectedAreaId; }

private:
    engine::ViewManager& Views() const;
    void Show(std::string_view view);
    void Hide(std::string_view view);
    // nullptr, after logging an error naming the id and what could not be done, when the progress
    // has no such episode (or was never read).
    EpisodeData* SelectedEpisode(std::string_view doing);

    Game* _game = nullptr;
    MediaControl* _mediaControl = nullptr;
    IProgressProcessor* _progressProcessor = nullptr;
    ISaveLoadService* _saveLoadService = nullptr;
    std::int32_t _selectedEpisodeId = -1;
    PlayerProgress* _playerProgress = nullptr;
    std::int32_t _selectedAreaId = 0;
    AudioService* _audioService = nullptr;
};

}  // namespace game
