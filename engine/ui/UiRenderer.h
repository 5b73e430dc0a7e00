#pragma once

namespace engine {

class Engine;
class GameObject;
class Renderer;
class Scene;

// Draws every UI root in the engine's render step: inactive objects draw nothing, canvas-group alpha
// multiplies down the tree, rect masks clip their subtree.
class UiRenderer {
public:
    UiRenderer(Engine& engine, Renderer& renderer);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    // Draws one frame now (the render step calls it; tests may too).
    void DrawFrame();
    int GraphicsDrawnLastFrame() const { return _drawn; }

private:
    void PreparePictures(Scene& scene);
    void DrawObject(GameObject& object, float alpha);

    Engine& _engine;
    Renderer& _renderer;
    int _drawn = 0;
};

}  // namespace engine
