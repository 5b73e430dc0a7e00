/*
 * Builds each tween from a getter, a setter, an end value and a duration, then ties it to the
 * lifetime of its component or object. The lambdas hold raw pointers, so the SetTarget call is
 * what keeps them from outliving their target.
 */
#include "engine/ui/UiTweens.h"

namespace engine {

Tween TweenAlpha(CanvasGroup& group, float end, float duration) {
    CanvasGroup* g = &group;
    return group.engine()
        .Tweens()
        .To<float>([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, end, duration)
        .SetTarget(group.Lifetime(), &group);
}

// Values go through SetFillAmount and are clamped to 0..1, whereas TweenAlpha stores what it is
// given.
Tween TweenFillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    return image.engine()
        .Tweens()
        .To<float>([i] { return i->FillAmount(); }, [i](float v) { i->SetFillAmount(v); }, end, duration)
        .SetTarget(image.Lifetime(), &image);
}

Tween TweenSize(GameObject& object, Vec2 end, float duration) {
    RectTransform* r = &object.Rect();
    return object.GetEngine()
        .Tweens()
        .To<Vec2>([r] { return r->Size(); }, [r](Vec2 v) { r->SetSize(v); }, end, duration)
        .SetTarget(object.Lifetime(), &object);
}

Tween TweenScale(GameObject& object, Vec3 end, float duration) {
    RectTransform* r = &object.Rect();
    return object.GetEngine()
        .Tweens()
        .To<Vec3>([r] { return r->localScale; }, [r](Vec3 v) { r->localScale = v; }, end, duration)
        .SetTarget(object.Lifetime(), &object);
}

}  // namespace engine
