/*
 * Shows the carousel's centred episode and opens it when the episode button is pressed. The
 * selector publishes an item, OnEpisodeItemChanged keeps it and updates the titles and button, and
 * EpisodeClicked and ShowProgress then work from that kept item. Progress is polled through the
 * mediator in LateUpdate, and the last standing shown is kept to avoid needless rewrites.
 */
#include "game/UI/Panels/MainMenuPanel.h"

#include <string>

#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/widgets/Button.h"
#include "game/Collection/ICollectionMediator.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/Scroll/EpisodeSelectorView.h"

namespace game {

void MainMenuPanel::Construct(AudioService& /*audioService*/, MainMenuMediator& menuMediator) {
    _menuMediator = &menuMediator;
}

void MainMenuPanel::Initialize() {
    EpisodeSelectorView& selector = AuthoredLink(episodeSelectorView, *this, "episodeSelectorView");
    selector.OnItemChanged.Add(this, &MainMenuPanel::OnEpisodeItemChanged);
    _subscribedSelector = selector;
    AuthoredLink(_btnEpisode, *this, "_btnEpisode").OnClick().Add(this, &MainMenuPanel::EpisodeClicked);
    AuthoredLink(_btnSettings, *this, "_btnSettings").OnClick().Add(this, &MainMenuPanel::SettingsClicked);
}

void MainMenuPanel::Dispose() {
    if (engine::Button* button = _btnEpisode.Get())
        button->OnClick().Remove(this, &MainMenuPanel::EpisodeClicked);
    if (engine::Button* button = _btnSettings.Get())
        button->OnClick().Remove(this, &MainMenuPanel::SettingsClicked);
    if (EpisodeSelectorView* selector = _subscribedSelector.Get())
        selector->OnItemChanged.Remove(this, &MainMenuPanel::OnEpisodeItemChanged);
}

void MainMenuPanel::OnEpisodeItemChanged(const EpisodeItemModel& episodeItemModel) {
    _episodeItemModel = episodeItemModel;
    AuthoredLink(_lblTitleInfo, *this, "_lblTitleInfo").text =
        "Episode " + std::to_string(episodeItemModel.EpisodeId);
    AuthoredLink(_lblTitle, *this, "_lblTitle").text = episodeItemModel.Title;
    AuthoredLink(_btnEpisode, *this, "_btnEpisode").interactable = !episodeItemModel.IsLocked;
}

void MainMenuPanel::EpisodeClicked() {
    // A press while the carousel still settles opens the card in the middle, and the carousel stays on it.
    if (EpisodeSelectorView* selector = episodeSelectorView.Get()) selector->SettleOnCentred();
    // Tested after settling, so the check applies to the item held at that point. Nothing opens
    // before a first item has been published.
    if (!_episodeItemModel || _episodeItemModel->IsLocked) return;
    // Taken out once, so the selection and the gallery get the same episode even if the held item
    // is replaced during the calls between.
    const std::int32_t id = _episodeItemModel->EpisodeId;
    // Selected before the chapter view is shown, because ChapterPanel refreshes its points through
    // the mediator as soon as that show starts.
    _menuMediator->SelectEpisode(id);
    _menuMediator->HideMainMenuPanel();
    _menuMediator->ShowChapterPanel();
    if (collectionMediator) collectionMediator->ChoseEpisode(id);
}

void MainMenuPanel::LateUpdate() {
    ShowProgress();
}

void MainMenuPanel::ShowProgress() {
    engine::Text* label = _lblProgress.Get();
    if (label == nullptr || _menuMediator == nullptr) return;
    // Stays empty for no item, a locked item or an episode without a standing; all three clear the
    // text and hide the bar.
    std::optional<EpisodeStanding> standing;
    if (_episodeItemModel && !_episodeItemModel->IsLocked)
        standing = _menuMediator->Standing(_episodeItemModel->EpisodeId);
    // Without _progressShown, a first pass with no standing would equal the initial empty value
    // and leave the authored text and bar on screen.
    if (_progressShown && standing == _shownStanding) return;
    _progressShown = true;
    _shownStanding = standing;
    engine::Image* fill = _progressFill.Get();
    if (fill != nullptr) fill->gameObject().SetActive(standing.has_value());
    if (!standing) {
        label->text.clear();
        return;
    }
    // With chapter 2 of 3 and 4 of 10 areas won, the text reads "Chapter 2 of 3 · 4 of 10 areas
    // won" and the bar fills to 0.4. A chapter of 0 drops the chapter part.
    std::string text;
    if (standing->completedOnce) text = "Completed! ";
    if (standing->chapter > 0)
        text += "Chapter " + std::to_string(standing->chapter) + " of " + std::to_string(standing->chapters) +
                " · ";
    text += std::to_string(standing->won) + " of " + std::to_string(standing->areas) + " areas won";
    label->text = text;
    // The casts keep the fraction, since integer division would give 0 until every area is won. An
    // episode with no areas gets an empty bar instead of a division by zero.
    if (fill != nullptr)
        fill->SetFillAmount(standing->areas > 0
                                ? static_cast<float>(standing->won) / static_cast<float>(standing->areas)
                                : 0.0f);
}

void MainMenuPanel::SettingsClicked() {
    _menuMediator->ShowSettingsPanel();
}

}  // namespace game
