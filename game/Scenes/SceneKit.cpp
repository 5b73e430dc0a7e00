#include "game/Scenes/SceneKit.h"

#include "engine/core/Scene.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace game::SceneKit {

engine::GameObject& CanvasRoot(engine::Scene& scene, const std::string& name, engine::Color background,
                               int sortingOrder) {
    engine::GameObject& root = scene.CreateObject(name);
    root.Rect().StretchToParent();
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    auto& image = root.AddComponent<engine::Image>();
    image.color = background;
    return root;
}

engine::GameObject& Fill(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = parent.CreateChild(name);
    child.Rect().StretchToParent();
    return child;
}

engine::Text& Label(engine::GameObject& parent, const std::string& name, const std::string& text,
                    engine::Rect rect, float fontSize, bool bold) {
    engine::GameObject& go = parent.CreateChild(name);
    go.Rect().anchorMin = go.Rect().anchorMax = go.Rect().pivot = {0, 0};
    go.Rect().anchoredPosition = {rect.x, rect.y};
    go.Rect().sizeDelta = {rect.width, rect.height};
    auto& label = go.AddComponent<engine::Text>(text, fontSize);
    label.color = kTextColor;
    label.bold = bold;
    label.wrap = true;
    label.alignment = engine::TextAlignment::MiddleCenter;
    return label;
}

}  // namespace game::SceneKit
