/*
 * Coordinates the menu panels, the two completion popups and the start of gameplay around one
 * selected episode id. ReadProgress loads that id, SelectEpisode changes it and WriteProgress
 * stores it with the area id. UpdateChapterView and StartGameplay resolve it through
 * SelectedEpisode and give up early when that returns null. Panels and popups are reached through
 * Views, which throws when there is no view manager. Construct has to run before Initialize.
 */
#include "game/UI/Mediators/MainMenuMediator.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/views/Popup.h"
#include "engine/views/ViewManager.h"
#include "game/DataStorage/LookupError.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/Gameplay/Video/Streaming/MediaControl.h"
#include "game/Kernel/Game.h"
#include "game/Kernel/Services/AudioService.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"
#include "game/UI/Panels/Views/ChapterView.h"

namespace game {

namespace {

constexpr std::string_view kChapterEndPopup = "PopupChapterEnd";
constexpr std::string_view kEpisodeEndPopup = "PopupEpisodeEnd";

}  // namespace

void MainMenuMediator::Construct(Game& game, AudioService& audioService, ISaveLoadService& saveLoadService,
                                 IProgressProcessor& progressProcessor, MediaControl& mediaControl) {
    _game = &game;
    _audioService = &audioService;
    _saveLoadService = &saveLoadService;
    _progressProcessor = &progressProcessor;
    _mediaControl = &mediaControl;
}

void MainMenuMediator::Initialize() {
    _progressProcessor->Register(*this);
    // The progress is not handed out yet, so this marks the lobby with -1 followed by 99.
    engine::PreferenceStore& store = engine().Prefs();
    store.SetString(PLAYED_ID_EPISODE, std::to_string(_selectedEpisodeId) + "99");
    store.Flush();
}

void MainMenuMediator::ReadProgress(PlayerProgress& progress) {
    // Keeps a pointer rather than a copy, so Standing and SelectedEpisode see later changes; the
    // object has to stay alive while this mediator uses it.
    _playerProgress = &progress;
    _selectedEpisodeId = progress.lastGameInfo.episodeId;
}

void MainMenuMediator::WriteProgress(PlayerProgress& progress) {
    progress.lastGameInfo.episodeId = _selectedEpisodeId;
    // SelectEpisode saves too, and then this is still the area of the last StartGameplay, or the
    // member's initial value if there was none.
    progress.lastGameInfo.areaId = _selectedAreaId;
}

// Empty both before progress has been read and for an unknown id; null entries in the list are
// skipped.
std::optional<EpisodeStanding> MainMenuMediator::Standing(std::int32_t episodeId) const {
    if (_playerProgress == nullptr) return std::nullopt;
    for (const auto& episode : _playerProgress->episodes)
        if (episode && episode->id == episodeId) return StandingOf(*episode);
    return std::nullopt;
}

void MainMenuMediator::SelectEpisode(std::int32_t id) {
    // Choosing the current episode again causes no save.
    if (id == _selectedEpisodeId) return;
    _selectedEpisodeId = id;
    SaveProgress();
}

// The text in `doing` completes the log sentence: "start area 3" with episode 2 selected logs
// "cannot start area 3 of the selected episode 2" and the reason. Only LookupError is turned into
// a null result; other exceptions pass through.
EpisodeData* MainMenuMediator::SelectedEpisode(std::string_view doing) {
    std::string problem;
    if (!_playerProgress) {
        problem = "no progress has been read";
    } else {
        try {
            return &_playerProgress->GetEpisodeById(_selectedEpisodeId);
        } catch (const LookupError& error) {
            problem = error.what();
        }
    }
    engine().GetLog().Error("MainMenuMediator: cannot " + std::string(doing) + " of the selected episode " +
                            std::to_string(_selectedEpisodeId) + ": " + problem);
    return nullptr;
}

void MainMenuMediator::StartGameplay(std::int32_t areaId) {
    _audioService->PlaySFX(AudioKey::Default);
    EpisodeData* episode = SelectedEpisode("start area " + std::to_string(areaId));
    if (!episode) return;
    engine::PreferenceStore& store = engine().Prefs();
    // Joins episode, chapter and area with commas, so episode 2, chapter 5, area 3 gives "2,5,3".
    // It replaces the value Initialize wrote under the same key.
    store.SetString(PLAYED_ID_EPISODE, std::to_string(_selectedEpisodeId) + "," +
                                           std::to_string(episode->GetChapter().id) + "," +
                                           std::to_string(areaId));
    store.Flush();
    // Has to be set before SaveProgress, because WriteProgress copies it into the progress.
    _selectedAreaId = areaId;
    SaveProgress();
    _game->StateMachine->ChangeState(GameState::PrepareTap);
}

void MainMenuMediator::SaveProgress() {
    _saveLoadService->SaveProgress();
}

void MainMenuMediator::UpdateChapterView() {
    EpisodeData* episode = SelectedEpisode("show the chapter");
    if (!episode) return;
    _mediaControl->Play(episode->GetChapter().backVideoPath, true, {}, {});
    // Episode ids count from 1 and audioKeys from 0, so episode 3 plays audioKeys[2]. Id 0 gives
    // -1, which the sign check rejects before the cast could turn it into a huge index. A missing
    // track is logged and the view is still updated.
    const std::int32_t index = _selectedEpisodeId - 1;
    if (index >= 0 && static_cast<std::size_t>(index) < audioKeys.size())
        _audioService->PlayMusic(audioKeys[static_cast<std::size_t>(index)]);
    else
        engine().GetLog().Error(
            "MainMenuMediator on '" + gameObject().Name() + "': audioKeys has no track for episode " +
            std::to_string(_selectedEpisodeId) + " (" + std::to_string(audioKeys.size()) + " entries)");
    if (ChapterView* view = _chapterView.Get())
        view->UpdateView(*episode);
    else
        engine().GetLog().Error("MainMenuMediator on '" + gameObject().Name() + "' has no _chapterView");
}

// Looks the manager up on each call and throws std::runtime_error when there is none, so callers
// can use the reference without a check.
engine::ViewManager& MainMenuMediator::Views() const {
    engine::ViewManager* views = engine::ViewManager::Find(engine());
    if (!views)
        throw std::runtime_error("MainMenuMediator on '" + gameObject().Name() + "': no view manager");
    return *views;
}

void MainMenuMediator::Show(std::string_view view) {
    Views().Show(Category, view, true);
}

void MainMenuMediator::Hide(std::string_view view) {
    Views().Hide(Category, view, true);
}

void MainMenuMediator::ShowMainMenuPanel() {
    _audioService->PlayMusic(mainMenuAudioKey);
    Show("MainMenu");
}

void MainMenuMediator::HideMainMenuPanel() {
    Hide("MainMenu");
}

void MainMenuMediator::ShowEpisodePanel() {
    Show("Episode");
}

void MainMenuMediator::HideEpisodePanel() {
    Hide("Episode");
}

// Only shows the view; its content, background video and music come from UpdateChapterView.
void MainMenuMediator::ShowChapterPanel() {
    Show("Chapter");
}

void MainMenuMediator::HideChapterPanel() {
    // Ends the background video that UpdateChapterView started; the music is not touched here.
    _mediaControl->Stop();
    Hide("Chapter");
}

void MainMenuMediator::ShowSettingsPanel() {
    Show("Settings");
}

void MainMenuMediator::HideSettingsPanel() {
    Hide("Settings");
}

void MainMenuMediator::ShowChapterCompletePopup(std::function<void()> onNext) {
    engine::Popup* popup = Views().GetPopup(kChapterEndPopup);
    if (!popup) return;
    // The callback is handed over before the popup appears, so its button has an action from the
    // start. Without the popup the method has already returned and onNext is not run.
    popup->SetActions({std::move(onNext)});
    popup->Show();
}

void MainMenuMediator::ShowEpisodeCompletePopup() {
    engine::ViewManager& views = Views();
    // The chapter popup is hidden first so the episode popup takes its place; each is looked up
    // separately, so one can be absent without affecting the other.
    if (engine::Popup* chapterEnd = views.GetPopup(kChapterEndPopup)) chapterEnd->Hide();
    if (engine::Popup* episodeEnd = views.GetPopup(kEpisodeEndPopup)) episodeEnd->Show();
}

}  // namespace game
