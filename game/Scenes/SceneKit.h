#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"
#include "engine/render/Color.h"
#include "engine/ui/VideoSurface.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Scene;
class Text;
}  // namespace engine

namespace game {

class MediaControl;
class SliderWithLabel;
class StatusBarController;
class VideoPlayerScreen;

// Small builders shared by the scene builders: a full-canvas root with a background, and labels.
namespace SceneKit {

inline constexpr engine::Color kBackground = engine::Color::Hex(0x1b1426);
inline constexpr engine::Color kPanel = engine::Color::Hex(0x2a2038);
inline constexpr engine::Color kAccent = engine::Color::Hex(0xe85d8a);
inline constexpr engine::Color kTextColor = engine::Color::Hex(0xf4eef8);
inline constexpr engine::Color kNight = engine::Color::Hex(0x140f1e);
inline constexpr engine::Color kAccentLight = engine::Color::Hex(0xff8fb3);
inline constexpr engine::Color kGold = engine::Color::Hex(0xf5c04a);
inline constexpr engine::Color kTextDim = engine::Color::Hex(0xa89bb8);
inline constexpr engine::Color kBackdrop{0, 0, 0, 0.6f};

// The generated UI art (tools/content/reelcontent/ui.py): sliced pictures keep this many pixels a side.
inline constexpr float kPanelBorder = 32;
inline constexpr const char* kPanelPicture = "pictures/ui/panel.png";
inline constexpr const char* kPrimaryButtonPicture = "pictures/ui/button-primary.png";
inline constexpr const char* kSecondaryButtonPicture = "pictures/ui/button-secondary.png";
inline constexpr const char* kIconButtonPicture = "pictures/ui/icon-button.png";

// A root that fills the canvas, drawn at `sortingOrder`, with a solid background.
engine::GameObject& CanvasRoot(engine::Scene& scene, const std::string& name, engine::Color background,
                               int sortingOrder = 0);
// A child that fills its parent.
engine::GameObject& Fill(engine::GameObject& parent, const std::string& name);
// A label placed by its top-left corner and size in the parent's space.
engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                    engine::Rect rect, float fontSize, bool bold = false);
// A child placed by its top-left corner and size in the parent's space.
engine::GameObject& Place(engine::GameObject& parent, const std::string& name, engine::Rect rect);
// A picture placed like Place; `border` above 0 slices it.
engine::Image& Picture(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                       engine::Rect rect, float border = 0);
// A sliced panel placed like Place.
// A bold label over video on a panel that is drawn only while the label shows something (the panel is
// `name` + "Panel"); neither takes touches.
engine::Text& PanelLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                         engine::Rect rect, float fontSize);
engine::Image& Panel(engine::GameObject& parent, const std::string& name, engine::Rect rect);
// A sliced button with a centred caption (44 bold); secondary ones are outlined. Pressed, it tints to
// accent light.
engine::Button& TextButton(engine::GameObject& parent, const std::string& name, const std::string& caption,
                           engine::Rect rect, bool primary = true);
// A round 120-unit button with a white icon (`icon` is a content path).
engine::Button& IconButton(engine::GameObject& parent, const std::string& name, const std::string& icon,
                           engine::Vec2 topLeft);

// A settings row `width` wide at `topLeft`: caption and percentage above a slider named `sliderName`.
SliderWithLabel& SliderRow(engine::GameObject& sheet, const std::string& name, const std::string& sliderName,
                           engine::Vec2 topLeft, float width);

// The device services every scene a player sees carries: a StatusBarController on an object of its own.
StatusBarController& AddDeviceServices(engine::Scene& scene);

// A full-canvas video viewer: a backdrop of `backdrop`, a video surface drawn in `mode` with its player,
// controls and MediaControl, run by a VideoPlayerScreen that fades it in and out over its cover.
struct VideoViewer {
    engine::GameObject& root;
    engine::GameObject& video;
    engine::CanvasGroup& cover;
    MediaControl& media;
    VideoPlayerScreen& screen;
};
VideoViewer BuildVideoViewer(engine::GameObject& parent, engine::Color backdrop, engine::VideoScaleMode mode);

}  // namespace SceneKit

}  // namespace game
