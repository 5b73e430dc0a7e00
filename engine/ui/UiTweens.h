#pragma once

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

// Tweens of the usual UI values. Each is killed with the component or object it animates.
Tween TweenAlpha(CanvasGroup& group, float end, float duration);
Tween TweenFillAmount(Image& image, float end, float duration);
Tween TweenSize(GameObject& object, Vec2 end, float duration);
Tween TweenScale(GameObject& object, Vec3 end, float duration);

}  // namespace engine
