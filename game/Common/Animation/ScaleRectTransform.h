#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Link.h"

namespace engine {
class GameObject;
}

namespace game {

// Makes an element breathe: while enabled, its scale swings linearly from 1 to _maxSize and back, each leg
// _duration seconds, without end. Enabling snaps it to 1 first; disabling stops it where it is. The first
// pulse starts on the first frame, so values set after the component is added are the ones used.
class ScaleRectTransform : public engine::Component {
public:
    // Authored; empty: the component's own object.
    engine::Link<engine::GameObject> _rectTransform;
    engine::Vec3 _maxSize{1, 1, 1};
    float _duration = 1.0f;

    bool IsPulsing() const { return _scaleTween.IsActive(); }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::GameObject& Target() const;
    void Pulse();

    engine::Tween _scaleTween;
    bool _started = false;
};

}  // namespace game
