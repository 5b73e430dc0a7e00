#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"
#include "engine/render/Color.h"

namespace engine {
class Scene;
class Text;
}  // namespace engine

namespace game {

// Small builders shared by the scene builders: a full-canvas root with a background, and labels.
namespace SceneKit {

inline constexpr engine::Color kBackground = engine::Color::Hex(0x1b1426);
inline constexpr engine::Color kPanel = engine::Color::Hex(0x2a2038);
inline constexpr engine::Color kAccent = engine::Color::Hex(0xe85d8a);
inline constexpr engine::Color kTextColor = engine::Color::Hex(0xf4eef8);

// A root that fills the canvas, drawn at `sortingOrder`, with a solid background.
engine::GameObject& CanvasRoot(engine::Scene& scene, const std::string& name, engine::Color background,
                               int sortingOrder = 0);
// A child that fills its parent.
engine::GameObject& Fill(engine::GameObject& parent, const std::string& name);
// A label placed by its top-left corner and size in the parent's space.
engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                    engine::Rect rect, float fontSize, bool bold = false);

}  // namespace SceneKit

}  // namespace game
