/*
 * Turns the episode view's three buttons into calls on the lobby mediator, which does the actual
 * showing and hiding. Construct must supply the mediator before a button can be clicked.
 */
#include "game/UI/Panels/EpisodePanel.h"

#include "engine/widgets/Button.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/Mediators/MainMenuMediator.h"

namespace game {

void EpisodePanel::Construct(AudioService& /*audioService*/, MainMenuMediator& menuMediator) {
    _menuMediator = &menuMediator;
}

// A missing button makes AuthoredLink throw, and the buttons after it are then left without
// handlers.
void EpisodePanel::Initialize() {
    AuthoredLink(_btnBack, *this, "_btnBack").OnClick().Add(this, &EpisodePanel::BackClicked);
    AuthoredLink(_btnSettings, *this, "_btnSettings").OnClick().Add(this, &EpisodePanel::SettingsClicked);
    AuthoredLink(_btnChapter, *this, "_btnChapter").OnClick().Add(this, &EpisodePanel::ChapterClicked);
}

// Mirrors Initialize handler by handler, but skips a button that no longer exists instead of
// throwing.
void EpisodePanel::Dispose() {
    if (engine::Button* button = _btnBack.Get()) button->OnClick().Remove(this, &EpisodePanel::BackClicked);
    if (engine::Button* button = _btnSettings.Get())
        button->OnClick().Remove(this, &EpisodePanel::SettingsClicked);
    if (engine::Button* button = _btnChapter.Get())
        button->OnClick().Remove(this, &EpisodePanel::ChapterClicked);
}

void EpisodePanel::BackClicked() {
    _menuMediator->HideEpisodePanel();
    _menuMediator->ShowMainMenuPanel();
}

void EpisodePanel::SettingsClicked() {
    _menuMediator->ShowSettingsPanel();
}

// Showing the chapter view is enough here: ChapterPanel fills it when its show starts.
void EpisodePanel::ChapterClicked() {
    _menuMediator->HideEpisodePanel();
    _menuMediator->ShowChapterPanel();
}

}  // namespace game
