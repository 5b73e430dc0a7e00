#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRoots.h"

namespace engine {

class Engine;
class GameObject;
class Graphic;

// Turns pointer input (mouse, touch, scripted taps) into handler calls. Input is queued and handled
// in the engine's input step, so every source goes through the same hit-testing.
class EventSystem {
public:
    // Movement beyond this many canvas units from the press starts a drag (and cancels the click).
    static constexpr float kDragThreshold = 20;

    explicit EventSystem(Engine& engine);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;
    ~EventSystem();

    void PointerDown(int pointerId, Vec2 canvasPosition);
    void PointerMove(int pointerId, Vec2 canvasPosition);
    void PointerUp(int pointerId, Vec2 canvasPosition);
    void Scroll(Vec2 canvasPosition, Vec2 delta);

    struct Hit {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;
        bool interactable = true;  // false inside a canvas group that is not interactable
    };
    // The top-most raycast target at a canvas point: active, enabled, not under a group that lets
    // pointers through.
    std::optional<Hit> Raycast(Vec2 canvasPosition) const;

    // Handles what is queued now (the input step does this every frame).
    void ProcessQueued();
    bool IsPointerDown(int pointerId) const { return _pointers.count(pointerId) != 0; }

private:
    enum class Kind { Down, Move, Up, Scroll };
    struct Input {
        Kind kind;
        int pointerId;
        Vec2 position;
        Vec2 delta;
    };
    struct Pointer {
        PointerEventData data;
        GameObject* pressHandler = nullptr;  // gets up (down handler, or click handler without one)
        GameObject* clickHandler = nullptr;
        GameObject* dragHandler = nullptr;
        std::weak_ptr<const void> pressAlive, clickAlive, dragAlive;
        bool eligibleForClick = false;
        bool swallowed = false;  // pressed inside a non-interactable group: nothing hears it
    };

    void Handle(const Input& input);
    void Down(const Input& input);
    void Move(const Input& input);
    void Up(const Input& input);
    void ScrollAt(const Input& input);

    Engine& _engine;
    std::vector<Input> _queue;
    std::map<int, Pointer> _pointers;
};

}  // namespace engine
