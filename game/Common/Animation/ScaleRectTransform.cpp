/*
 * Runs an endless scale tween on the linked object or, without a link, on the component's own.
 * Start begins the first pulse and OnEnable the later ones.
 */
#include "game/Common/Animation/ScaleRectTransform.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiTweens.h"

namespace game {

engine::GameObject& ScaleRectTransform::Target() const {
    engine::GameObject* target = _rectTransform.Get();
    return target ? *target : gameObject();
}

void ScaleRectTransform::OnEnable() {
    Target().Rect().localScale = {1, 1, 1};
    if (_started) Pulse();
}

void ScaleRectTransform::Start() {
    _started = true;
    Target().Rect().localScale = {1, 1, 1};
    Pulse();
}

void ScaleRectTransform::Pulse() {
    // Ends the previous tween first, so that two never drive the same scale.
    _scaleTween.Kill();
    // Written as a negation so that NaN is refused too; _duration <= 0 would let it through.
    if (!(_duration > 0)) {
        engine().GetLog().Error("ScaleRectTransform on '" + gameObject().Name() +
                                "': _duration must be above 0 to pulse, got " + std::to_string(_duration));
        return;
    }
    _scaleTween = engine::TweenScale(Target(), _maxSize, _duration)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Yoyo);
}

void ScaleRectTransform::OnDisable() {
    _scaleTween.Kill();
    _scaleTween = {};
}

}  // namespace game
