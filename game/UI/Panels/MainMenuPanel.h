#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/widgets/Link.h"
#include "game/UI/Scroll/EpisodeItemModel.h"

namespace engine {
class Button;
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
    // The gallery, told the chosen episode; none: nobody is told.
    ICollectionMediator* collectionMediator = nullptr;

    void Construct(AudioService& audioService, MainMenuMediator& menuMediator);
    void Initialize() override;
    void Dispose() override;

    void OnEpisodeItemChanged(const EpisodeItemModel& episodeItemModel);
    void EpisodeClicked();
    void SettingsClicked();

private:
    MainMenuMediator* _menuMediator = nullptr;
    // A copy of the item last published: the bank refills its one object at every fetch, and a list
    // that moves fetches for the boxes that come into view after it published the centred item.
    std::optional<EpisodeItemModel> _episodeItemModel;
    engine::Link<EpisodeSelectorView> _subscribedSelector;
};

}  // namespace game
