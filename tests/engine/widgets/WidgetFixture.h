#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/widgets/WidgetFactory.h"
#include "tests/support/TestEngine.h"

namespace engine {

// An engine with a loaded scene, a full-canvas root and an event system; input goes in as a person's
// finger would: queued pointer events, then a frame.
class WidgetFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Frame(kDt);
    }
    void Press(Vec2 p, int id = 0) {
        events.PointerDown(id, p);
        Frames();
    }
    void MoveTo(Vec2 p, int id = 0) {
        events.PointerMove(id, p);
        Frames();
    }
    void Release(Vec2 p, int id = 0) {
        events.PointerUp(id, p);
        Frames();
    }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
    // Press, move in `steps` frames to `to`, release there.
    void Drag(Vec2 from, Vec2 to, int steps = 5) {
        Press(from);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            MoveTo(from + (to - from) * t);
        }
        Release(to);
    }
    GameObject& Box(GameObject& parent, const std::string& name, Rect r) {
        GameObject& go = parent.CreateChild(name);
        PlaceTopLeft(go, r);
        go.AddComponent<Image>();
        return go;
    }

    std::shared_ptr<MemoryLogSink> logSink = std::make_shared<MemoryLogSink>();
    Engine engine{engine::test::QuietConfig()};
    Scene& scene = engine::test::LoadEmptyScene(engine);
    EventSystem events{engine};
    GameObject& root = [this]() -> GameObject& {
        engine.GetLog().AddSink(logSink);
        GameObject& r = scene.CreateObject("Root");
        r.Rect().StretchToParent();
        return r;
    }();
};

}  // namespace engine
