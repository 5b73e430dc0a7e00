/*
 * Carries a won area from the win popup through the final video back to the chapter screen.
 * Initialize registers the object with the progress processor, ReadProgress picks the current
 * reward set, and the popup and the final video both receive that set. The popup's action starts
 * the video, whose callback saves and then changes the state. Construct has to run first, since
 * the later steps dereference the pointers it stores.
 */
#include "game/UI/Mediators/GameplayUiMediator.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/views/Popup.h"
#include "engine/views/ViewManager.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/Gameplay/Video/GameplayVideoControl.h"
#include "game/Kernel/Game.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"
#include "game/Kernel/Services/SaveLoad/ISaveLoadService.h"
#include "game/UI/Mediators/PopupWinGame.h"

namespace game {

void GameplayUiMediator::Construct(Game& game, GameplayVideoControl& videoControl,
                                   ISaveLoadService& saveLoadService, IProgressProcessor& progressProcessor,
                                   ILoadingScreen& loadingScreen) {
    _game = &game;
    _videoControl = &videoControl;
    _saveLoadService = &saveLoadService;
    _progressProcessor = &progressProcessor;
    _loadingScreen = &loadingScreen;
}

void GameplayUiMediator::Initialize() {
    _progressProcessor->Register(*this);
}

void GameplayUiMediator::ReadProgress(PlayerProgress& progress) {
    // Points into the progress object handed in, so it stays usable only while that object keeps
    // the collection in place.
    _collection = &progress.GetCurrentCollection();
    engine::Image* icon = _pointerIcon.Get();
    for (const CollectionItem& item : _collection->items) {
        // The first photo in item order supplies the icon; later photos are not looked at.
        if (item.itemType != CollectionItemType::Photo) continue;
        if (icon) icon->sprite = item.icon.path;
        return;
    }
    engine().GetLog().Error("GameplayUiMediator on '" + gameObject().Name() + "': reward set " +
                            std::to_string(_collection->id) + " has no photo to show");
    if (icon) icon->gameObject().SetActive(false);
}

void GameplayUiMediator::WriteProgress(PlayerProgress& progress) {
    progress.CompleteCurrentArea(engine().Prefs());
}

void GameplayUiMediator::ShowWinPopup() {
    engine::ViewManager* views = engine::ViewManager::Find(engine());
    engine::Popup* popup = views ? views->GetPopup(_winPopupKey) : nullptr;
    if (!popup) {
        engine().GetLog().Error("GameplayUiMediator on '" + gameObject().Name() + "': no popup named '" +
                                std::string(_winPopupKey) + "'");
        return;
    }
    popup->SetActions({[this] { ShowFinalVideo(); }});
    if (PopupWinGame* list = popup->Get<PopupWinGame>()) {
        // Before ReadProgress has run there is no set, so the popup is shown without new items.
        if (_collection) list->CreateItems(*_collection);
    } else {
        engine().GetLog().Error("GameplayUiMediator: popup '" + std::string(_winPopupKey) +
                                "' has no PopupWinGame");
    }
    popup->Show();
}

void GameplayUiMediator::ShowFinalVideo() {
    if (_finalVideoStarted) return;
    // Set before any other step and not cleared again, so one mediator starts the final video at
    // most once.
    _finalVideoStarted = true;
    if (engine::ViewManager* views = engine::ViewManager::Find(engine()))
        if (engine::Popup* popup = views->GetPopup(_winPopupKey)) popup->Hide();
    _videoControl->CloseClips();
    _videoControl->ShowFinalVideoScreen(_collection, [this] { GoToAreaSelection(); });
}

void GameplayUiMediator::GoToAreaSelection() {
    _videoControl->HideScreen();
    // Saving comes before the state change, so the win is recorded before the chapter screen is
    // requested.
    _saveLoadService->SaveProgress();
    _game->StateMachine->ChangeState(GameState::Chapter);
}

// Leaves without saving, because a save would complete the area.
void GameplayUiMediator::GoBackToSelection() {
    _videoControl->HideScreen();
    _game->StateMachine->ChangeState(GameState::Chapter);
}

}  // namespace game
