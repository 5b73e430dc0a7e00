#pragma once

#include "engine/core/Component.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/widgets/Link.h"
#include "game/Kernel/Services/SaveLoad/IWritePlayerProgress.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
class UiView;
}  // namespace engine

namespace game {

class ChapterView;
class IProgressProcessor;
class LevelProgress;
class MainMenuMediator;

// The chapter screen's panel: its buttons, its view's show and hide, the progress strip, and the
// chapter-complete flow once the view is fully visible.
class ChapterPanel : public engine::Component,
                     public engine::IInitializable,
                     public engine::IDisposable,
                     public IWritePlayerProgress {
public:
    // Authored.
    engine::Link<engine::Button> _btnBack;
    engine::Link<engine::Button> _btnSettings;
    engine::Link<engine::CanvasGroup> _canvasGroup;
    engine::Link<engine::UiView> _uiView;
    engine::Link<ChapterView> _chapterView;
    engine::Link<LevelProgress> _levelProgress;
    // Authored, may be absent: "Chapter 2 of 3", and the first-time hint shown until any area is won.
    engine::Link<engine::Text> _lblChapter;
    engine::Link<engine::Text> _lblHint;

    static constexpr const char* HintText = "Tap a glowing point";

    void Construct(MainMenuMediator& menuMediator, IProgressProcessor& progressProcessor);
    void Initialize() override;
    void Dispose() override;
    void ReadProgress(PlayerProgress& progress) override;
    void WriteProgress(PlayerProgress& progress) override;

    void OnShowStart();
    void OnShowEnd();
    void OnHide();
    void UpdateLevelProgress();
    void BackClicked();
    void SettingsClicked();

private:
    // The chapter-complete popup's action.
    void AdvanceChapter();
    void SetCover(bool covering);
    void UpdateLabels();

    MainMenuMediator* _menuMediator = nullptr;
    IProgressProcessor* _progressProcessor = nullptr;
    PlayerProgress* _playerProgress = nullptr;
    engine::Link<engine::UiView> _subscribedView;
};

}  // namespace game
