#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/widgets/Link.h"
#include "game/DataStorage/Episode/EpisodeStanding.h"
#include "game/UI/Scroll/EpisodeItemModel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class AudioService;
class EpisodeSelectorView;
class ICollectionMediator;
class MainMenuMediator;

// The main menu: title labels that follow the carousel's item, the episode button (open items only)
// and the settings button.
class MainMenuPanel : public engine::Component, public engine::IInitializable, public engine::IDisposable {
public:
    // Authored.
    engine::Link<EpisodeSelectorView> episodeSelectorView;
    engine::Link<engine::Text> _lblTitleInfo;
    engine::Link<engine::Text> _lblTitle;
    engine::Link<engine::Button> _btnEpisode;
    engine::Link<engine::Button> _btnSettings;
    // Authored, may be absent: how far the player is in the centred episode, in words and as a bar.
    engine::Link<engine::Text> _lblProgress;
    engine::Link<engine::Image> _progressFill;
    // The gallery, told the chosen episode; none: nobody is told.
    ICollectionMediator* collectionMediator = nullptr;

    void Construct(AudioService& audioService, MainMenuMediator& menuMediator);
    void Initialize() override;
    void Dispose() override;

    void OnEpisodeItemChanged(const EpisodeItemModel& episodeItemModel);
    void EpisodeClicked();
    void SettingsClicked();

protected:
    // The progress changes behind the menu (a win, a chapter advanced): it is read again every frame,
    // and the labels are only rewritten when it did change.
    void LateUpdate() override;

private:
    void ShowProgress();

    MainMenuMediator* _menuMediator = nullptr;
    std::optional<EpisodeStanding> _shownStanding;
    bool _progressShown = false;
    // A copy of the item last published: the bank refills its one object at every fetch, and a list
    // that moves fetches for the boxes that come into view after it published the centred item.
    std::optional<EpisodeItemModel> _episodeItemModel;
    engine::Link<EpisodeSelectorView> _subscribedSelector;
};

}  // namespace game
