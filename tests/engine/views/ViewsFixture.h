#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/TestEngine.h"

namespace engine {

// An engine with a loaded scene, a full-canvas root, an event system and a log that tests can read.
class ViewsFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Frame(kDt);
    }
    void Tap(Vec2 p) {
        events.PointerDown(0, p);
        Frames();
        events.PointerUp(0, p);
        Frames();
    }
    // A child filling the given canvas rectangle (the parent must sit at the canvas origin), with an image.
    static GameObject& Panel(GameObject& parent, const std::string& name, Rect r) {
        GameObject& go = parent.CreateChild(name);
        go.Rect().anchorMin = go.Rect().anchorMax = go.Rect().pivot = {0, 0};
        go.Rect().anchoredPosition = {r.x, r.y};
        go.Rect().sizeDelta = {r.width, r.height};
        go.AddComponent<Image>();
        return go;
    }

    std::shared_ptr<MemoryLogSink> logSink = std::make_shared<MemoryLogSink>();
    Engine engine{engine::test::QuietConfig()};
    Scene& scene = engine::test::LoadEmptyScene(engine);
    EventSystem events{engine};
    GameObject& root = [this]() -> GameObject& {
        engine.GetLog().AddSink(logSink);
        GameObject& r = scene.CreateObject("Canvas");
        r.Rect().StretchToParent();
        return r;
    }();
};

}  // namespace engine
