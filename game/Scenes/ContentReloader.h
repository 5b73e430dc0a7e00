#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/FolderWatch.h"
#include "engine/core/Component.h"
#include "game/Content/MediaStamps.h"
#include "game/Kernel/GameStateMachine/GameState.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class GameLauncher;

// Reads the content again while the game runs and rebuilds the scene the player is in: the same state
// (a mini-game in play restarts its area), the same views shown, the store untouched. Content that fails
// the check is not taken: the game goes on with what it had, the problems are logged and the first of
// them stay on an overlay until dismissed or a later reload succeeds. With `watch` on, a change under
// the content folder reloads by itself once the writing has settled.
class ContentReloader : public engine::Component {
public:
    static constexpr double kPollSeconds = 0.5;
    static constexpr double kSettleSeconds = 0.5;
    static constexpr std::size_t kShownProblems = 8;

    bool watch = false;
    // Watching walks the folder every kPollSeconds instead of hearing the system's file notifications (as
    // it does where they cannot be had).
    bool pollOnly = false;
    // Forgets media the engine keeps decoded (the renderer's pictures), so replaced files show anew.
    std::function<void()> forgetMedia;

    void SetLauncher(GameLauncher& launcher) { _launcher = &launcher; }
    // What the last good check found playable (the start's); a reload decodes the media changed since.
    void SetMediaStamps(MediaStamps stamps) { _stamps = std::move(stamps); }
    // True when the content was taken and the scene is being rebuilt; false when it had problems (or the
    // game is not running yet, which is logged).
    bool Reload();
    bool IsShowingProblems() const;
    void DismissProblems();
    // Reloads that took the content.
    int ReloadCount() const { return _reloads; }
    // Watching by the system's file notifications, not by walking the folder.
    bool HearsNotifications() const { return _notified; }

protected:
    void Update() override;

private:
    // What the folder looks like: any file added, removed, resized or written again changes it. The times
    // are summed rather than their newest kept: a newest that starts at file_time_type{} (the file clock's
    // epoch, later than any real time) never moved, and an edit of an older file need not be the newest.
    struct Signature {
        std::size_t files = 0;
        std::uintmax_t bytes = 0;
        std::uint64_t times = 0;  // the sum of every file's write time, wrapping
        bool operator==(const Signature&) const = default;
    };

    Signature Read() const;
    void Watch();
    void SettleAndReload(double now);
    void RestartScene();
    void RestoreViews();
    void ShowProblems(const std::vector<std::string>& problems);

    GameLauncher* _launcher = nullptr;
    int _reloads = 0;
    MediaStamps _stamps;

    // The scene being rebuilt: the state it returns to and the views to show again once it is there.
    bool _restoring = false;
    GameState _target = GameState::MainMenu;
    std::vector<std::pair<std::string, std::string>> _views;
    std::weak_ptr<const void> _oldViewManager;

    // Watching: the last signature seen, when it last changed, and when it was last read.
    Signature _seen;
    engine::FolderWatch _notifications;
    bool _notified = false;  // the notifications are heard: no polling
    bool _watchStarted = false;
    bool _changed = false;
    double _changedAt = 0;
    double _polledAt = 0;

    engine::GameObject* _overlay = nullptr;
    engine::Text* _problemText = nullptr;
};

}  // namespace game
