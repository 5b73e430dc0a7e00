#include "engine/ui/UiRenderer.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRoots.h"

namespace engine {

UiRenderer::UiRenderer(Engine& engine, Renderer& renderer) : _engine(engine), _renderer(renderer) {
    _engine.RenderStep().Add(this, &UiRenderer::DrawFrame);
    _engine.Scenes().SceneLoaded().Add(this, &UiRenderer::PreparePictures);
}

UiRenderer::~UiRenderer() {
    _engine.RenderStep().Remove(this, &UiRenderer::DrawFrame);
    _engine.Scenes().SceneLoaded().Remove(this, &UiRenderer::PreparePictures);
}

void UiRenderer::PreparePictures(Scene& scene) {
    // The pictures a new scene shows decode on worker threads while it is still being set up (under
    // the loading overlay); those of objects not yet active wait for their first draw.
    std::vector<Image*> images;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) scene.Root(i).GetComponentsInChildren(images);
    std::vector<std::string> sprites;
    sprites.reserve(images.size());
    for (const Image* image : images) sprites.push_back(image->sprite);
    _renderer.PreparePictures(sprites);
}

void UiRenderer::DrawFrame() {
    _drawn = 0;
    _renderer.BeginFrame();
    _renderer.GatherNewPictures(true);
    for (GameObject* root : UiRootsInDrawOrder(_engine)) DrawObject(*root, 1);
    _renderer.GatherNewPictures(false);
    if (_renderer.TakeGathered() > 0) {
        // Pictures shown for the first time decoded side by side on the workers: the frame is drawn
        // again with them.
        _drawn = 0;
        _renderer.BeginFrame();
        for (GameObject* root : UiRootsInDrawOrder(_engine)) DrawObject(*root, 1);
    }
    _renderer.EndFrame();
}

void UiRenderer::DrawObject(GameObject& object, float alpha) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    // Drawing needs only the alpha; the two pointer flags are filler.
    GroupState state = ApplyGroup(object, {alpha, true, true});
    // Returns before any clip is pushed, so each PushClip below meets its PopClip.
    if (state.alpha <= 0) return;
    const bool masked = object.GetComponent<RectMask>() != nullptr;
    const Rect rect = object.Rect().WorldRect();
    if (masked) _renderer.PushClip(rect);
    for (const auto& component : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || !graphic->Enabled() || graphic->IsDestroyed()) continue;
        _engine.Guarded(*graphic, "Draw", [&] { graphic->Draw(_renderer, rect, state.alpha); });
        ++_drawn;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawObject(object.Child(i), state.alpha);
    if (masked) _renderer.PopClip();
}

}  // namespace engine
