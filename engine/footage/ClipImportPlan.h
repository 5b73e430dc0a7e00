#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a clip is for in the game, which decides how it is made: the layers the game loops or lays over
// one another (idle, smile, laughter, the chapter's background) lose their sound, which would repeat at
// every loop and play twice where layers meet; the final video and the card's preview keep it. Every role
// but the preview fills the portrait screen (the game crops such clips to fill it, so what lies outside
// is never seen); the preview is shown whole.
enum class ClipRole { Idle, Smile, Laughter, Final, Chapter, Preview };

std::optional<ClipRole> ParseClipRole(std::string_view name);
std::string_view ClipRoleName(ClipRole role);
// "idle|smile|laughter|final|chapter|preview".
std::string ClipRoleNames();
bool KeepsSound(ClipRole role);

// The size and rate the game's clips are made at.
struct GameClipFormat {
    static constexpr int Width = 720;
    static constexpr int Height = 1280;
    static constexpr int FramesPerSecond = 30;
    // A key picture every second: the loops wrap to 0 s and the smile is entered at 1.0 s, both then a
    // key picture, so neither waits for pictures decoded ahead of it.
    static constexpr int KeyInterval = 30;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// How an upright picture of `width` x `height` becomes the game's: the part kept (`crop`, upright
// coordinates) and the size it is scaled to (even sides, never larger than it was, within 720 x 1280).
struct PicturePlan {
    Rect crop;
    int width = 0;
    int height = 0;
};
PicturePlan PlanPicture(int width, int height, ClipRole role);

// The upright rectangle `crop` of a picture stored `storedWidth` x `storedHeight` and shown turned
// `rotation` degrees clockwise, in the stored picture's coordinates.
Rect StoredRect(const Rect& crop, int storedWidth, int storedHeight, int rotation);

}  // namespace engine
