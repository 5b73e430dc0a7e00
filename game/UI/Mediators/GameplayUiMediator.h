#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/widgets/Link.h"
#include "game/Kernel/Services/SaveLoad/IWritePlayerProgress.h"

namespace engine {
class Image;
}

namespace game {

class Game;
class GameplayVideoControl;
class ILoadingScreen;
class IProgressProcessor;
class ISaveLoadService;
struct ChapterCollections;

// The gameplay scene's coordinator: the area's reward set and photo, the win popup, the final video,
// and the way back to the chapter screen (saving, which completes the area, only after a win).
//
// A reward set without a photo is logged and leaves _pointerIcon hidden; a scene without the win popup
// is logged and can then be left only by the back button.
class GameplayUiMediator : public engine::Component,
                           public engine::IInitializable,
                           public IWritePlayerProgress {
public:
    static constexpr std::string_view _winPopupKey = "PopupLevelWin";

    // Authored.
    engine::Link<engine::Image> _pointerIcon;

    void Construct(Game& game, GameplayVideoControl& videoControl, ISaveLoadService& saveLoadService,
                   IProgressProcessor& progressProcessor, ILoadingScreen& loadingScreen);
    void Initialize() override;
    void ReadProgress(PlayerProgress& progress) override;
    void WriteProgress(PlayerProgress& progress) override;

    void ShowWinPopup();
    void ShowFinalVideo();
    void GoToAreaSelection();
    void GoBackToSelection();

    const ChapterCollections* Collection() const { return _collection; }

private:
    Game* _game = nullptr;
    ISaveLoadService* _saveLoadService = nullptr;
    ILoadingScreen* _loadingScreen = nullptr;
    IProgressProcessor* _progressProcessor = nullptr;
    GameplayVideoControl* _videoControl = nullptr;
    ChapterCollections* _collection = nullptr;
    // The popup's button, pressed again while its fade runs, must not restart the final video.
    bool _finalVideoStarted = false;
};

}  // namespace game
