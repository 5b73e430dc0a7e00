/*
 * Puts a progress into the progress service before the main menu is entered, because the menu's
 * loaded step reads it from there. The whole state runs synchronously inside Enter.
 */
#include "game/Kernel/GameStateMachine/State/LoadProgressState.h"

#include <stdexcept>

#include "game/DataStorage/PlayerProgress.h"
#include "game/Kernel/MainSettings.h"
#include "game/Kernel/Services/PersistantProgress/IPersistantProgressService.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"

namespace game {

void LoadProgressState::Construct(StateMachine<GameState>& gameFsm,
                                  IPersistantProgressService& progressService,
                                  ISaveLoadService& saveLoadService, MainSettings& mainSettings) {
    _gameFsm = &gameFsm;
    _progressService = &progressService;
    _saveLoadService = &saveLoadService;
    _mainSettings = &mainSettings;
}

void LoadProgressState::Enter() {
    LoadProgressOrInitNew();
    // This exits the current object while its Enter is still on the stack; StateMachine keeps it
    // alive until the outermost change returns.
    _gameFsm->ChangeState(GameState::MainMenu);
}

void LoadProgressState::LoadProgressOrInitNew() {
    std::shared_ptr<PlayerProgress> progress = _saveLoadService->LoadProgress();
    // Only a null result selects a new progress; an exception from the load passes through and
    // MainMenu is not entered.
    if (!progress) progress = NewProgress();
    _progressService->SetProgress(std::move(progress));
}

std::shared_ptr<PlayerProgress> LoadProgressState::NewProgress() {
    const auto& list = _mainSettings->defaultEpisodes.Get();
    // Throwing here leaves Enter before SetProgress and ChangeState, so no menu opens without a
    // progress.
    if (!list) throw std::runtime_error("the main settings name no default episode list");
    return std::make_shared<PlayerProgress>(*list);
}

}  // namespace game
