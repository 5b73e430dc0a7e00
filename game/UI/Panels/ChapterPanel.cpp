/*
 * Keeps the chapter screen in step with the player's progress and moves the player on when a
 * chapter is finished. Initialize hooks the buttons and the view's three signals. A starting show
 * refreshes the points, labels and strip, full visibility lifts the cover and checks for a
 * finished chapter, and a starting hide puts the cover back. ReadProgress supplies the shared
 * progress object that these steps read and AdvanceChapter changes. The mediator opens the other
 * views and popups and does the saving.
 */
#include "game/UI/Panels/ChapterPanel.h"

#include "engine/core/Engine.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/views/UiView.h"
#include "engine/widgets/Button.h"
#include "game/DataStorage/LookupError.h"
#include "game/DataStorage/PlayerProgress.h"
#include "game/Kernel/Services/SaveLoad/IProgressProcessor.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/Chapter/LevelProgress.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/Panels/Views/ChapterView.h"

namespace game {

void ChapterPanel::Construct(MainMenuMediator& menuMediator, IProgressProcessor& progressProcessor) {
    _menuMediator = &menuMediator;
    _progressProcessor = &progressProcessor;
}

void ChapterPanel::Initialize() {
    _progressProcessor->Register(*this);
    AuthoredLink(_btnBack, *this, "_btnBack").OnClick().Add(this, &ChapterPanel::BackClicked);
    AuthoredLink(_btnSettings, *this, "_btnSettings").OnClick().Add(this, &ChapterPanel::SettingsClicked);
    engine::UiView& view = AuthoredLink(_uiView, *this, "_uiView");
    view.ShowStarted().Add(this, &ChapterPanel::OnShowStart);
    view.BecameVisible().Add(this, &ChapterPanel::OnShowEnd);
    view.HideStarted().Add(this, &ChapterPanel::OnHide);
    // Remembers the view actually hooked, so Dispose unhooks that one even if _uiView is linked
    // elsewhere by then.
    _subscribedView = view;
}

void ChapterPanel::Dispose() {
    if (engine::Button* button = _btnBack.Get()) button->OnClick().Remove(this, &ChapterPanel::BackClicked);
    if (engine::Button* button = _btnSettings.Get())
        button->OnClick().Remove(this, &ChapterPanel::SettingsClicked);
    if (engine::UiView* view = _subscribedView.Get()) {
        view->ShowStarted().Remove(this, &ChapterPanel::OnShowStart);
        view->BecameVisible().Remove(this, &ChapterPanel::OnShowEnd);
        view->HideStarted().Remove(this, &ChapterPanel::OnHide);
    }
}

void ChapterPanel::ReadProgress(PlayerProgress& progress) {
    // Keeps the address, not a copy: AdvanceChapter's changes land in the caller's object, which
    // must stay alive while the panel uses it.
    _playerProgress = &progress;
}

void ChapterPanel::WriteProgress(PlayerProgress& /*progress*/) {}

void ChapterPanel::OnShowStart() {
    _menuMediator->UpdateChapterView();
    UpdateLevelProgress();
}

void ChapterPanel::UpdateLevelProgress() {
    if (!_playerProgress) {
        engine().GetLog().Error("ChapterPanel on '" + gameObject().Name() + "': no progress to show");
        return;
    }
    UpdateLabels();
    LevelProgress& strip = AuthoredLink(_levelProgress, *this, "_levelProgress");
    // Both lookups run before Setup is entered, so a throw there would leave the previous
    // chapter's strip standing without the Cleanup below.
    try {
        strip.Setup(_playerProgress->GetAreaCountForChapter(), _playerProgress->GetLastMarked());
    } catch (const LookupError& error) {
        // The mediator logs the missing episode too; the screen stays usable without a strip.
        strip.Cleanup();
        engine().GetLog().Error("ChapterPanel on '" + gameObject().Name() +
                                "': no strip to show: " + error.what());
    }
}

namespace {

// Looks at flags and counts on both levels, so one chapter with completedAreasCount 1 is enough
// even while its episode still counts no completed chapter. Empty episode slots are skipped.
bool AnyAreaWon(const PlayerProgress& progress) {
    for (const auto& episode : progress.episodes) {
        if (!episode) continue;
        if (episode->completed || episode->completedChaptersCount > 0) return true;
        for (const ChapterData& chapter : episode->chapters)
            if (chapter.completed || chapter.completedAreasCount > 0) return true;
    }
    return false;
}

}  // namespace

void ChapterPanel::UpdateLabels() {
    if (engine::Text* hint = _lblHint.Get()) hint->text = AnyAreaWon(*_playerProgress) ? "" : HintText;
    engine::Text* title = _lblChapter.Get();
    if (title == nullptr) return;
    try {
        const EpisodeData& episode = _playerProgress->GetCurrentEpisode();
        // The first number is the chapter's own id, not its index in the list.
        title->text = "Chapter " + std::to_string(episode.GetChapter().id) + " of " +
                      std::to_string(episode.chapters.size());
    } catch (const LookupError&) {
        title->text.clear();  // the strip's message names the problem
    }
}

void ChapterPanel::SetCover(bool covering) {
    engine::CanvasGroup& cover = AuthoredLink(_canvasGroup, *this, "_canvasGroup");
    cover.alpha = covering ? 1.0f : 0.0f;
    cover.interactable = covering;
    cover.blocksRaycasts = covering;
}

void ChapterPanel::OnShowEnd() {
    // Lifted before any early return, so the screen takes taps even when there is no progress.
    SetCover(false);
    if (!_playerProgress) return;
    // Stays false when the lookup throws, so a failed check never offers the popup.
    bool completed = false;
    try {
        completed = _playerProgress->IsChapterCompleted();
    } catch (const LookupError& error) {
        engine().GetLog().Error("ChapterPanel on '" + gameObject().Name() +
                                "': cannot check the chapter: " + error.what());
    }
    // The action holds a bare pointer to this panel, so it may run only while the panel exists. It
    // needs no null check on the progress, which was tested above.
    if (completed) _menuMediator->ShowChapterCompletePopup([this] { AdvanceChapter(); });
}

void ChapterPanel::AdvanceChapter() {
    PlayerProgress& progress = *_playerProgress;
    progress.CompleteCurrentChapter();
    // Moves the last game's chapter on by one, for example from 2 to 3, before the episode is
    // tested for completion.
    progress.lastGameInfo.chapterId += 1;
    if (progress.IsEpisodeCompleted()) {
        _menuMediator->ShowEpisodeCompletePopup();
        progress.CompleteCurrentEpisode(engine().Prefs());
    }
    // The current episode is looked up again here, after the completion calls, rather than kept
    // from before them.
    AuthoredLink(_chapterView, *this, "_chapterView").UpdateView(progress.GetCurrentEpisode());
    UpdateLevelProgress();
    // Saved last, so the stored progress includes every change made above.
    _menuMediator->SaveProgress();
}

void ChapterPanel::OnHide() {
    SetCover(true);
}

void ChapterPanel::BackClicked() {
    _menuMediator->HideChapterPanel();
    _menuMediator->ShowMainMenuPanel();
}

void ChapterPanel::SettingsClicked() {
    _menuMediator->ShowSettingsPanel();
}

}  // namespace game
