#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/Collection/CollectionSO.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Scene;
class UiView;
}  // namespace engine

namespace game {
class CollectionMediator;
class EnablerCollectionElements;
class VideoPlayerScreen;
}  // namespace game

namespace collection_test {

// Episode `episode`'s gallery: photos with ids 0 and <e>11, videos <e>12 and 0, start video 0,
// episode video <e>99, two profile lines and ratings of 0, 3 and 7 stars.
game::CollectionSO Gallery(int episode);

// An engine with an in-memory store and a scene holding the gallery as the lobby lays it out: a view
// manager, the "Lobby"/"Collection" view with the three tab views and their panels, a media viewer that
// shows pictures, and the mediator with its registry (not created until Create()).
class CollectionTest {
public:
    CollectionTest();
    ~CollectionTest();

    // Creates the mediator's object with two episode galleries; its first frame is the next Step.
    void Create(int episodes = 2);
    void Step(float seconds = 1.0f / 60.0f);
    void Settle(float seconds = 0.5f);

    std::vector<std::string> Names(const std::vector<engine::GameObject*>& objects) const;
    static bool Locked(const engine::GameObject& button);
    std::vector<bool> Stars(const engine::GameObject& cell) const;
    engine::Image& Tool(const engine::GameObject& button) const;

    std::shared_ptr<engine::MemoryLogSink> log = std::make_shared<engine::MemoryLogSink>();
    engine::Engine engine;
    engine::Scene* scene = nullptr;
    engine::GameObject* imagesPanel = nullptr;
    engine::GameObject* videoPanel = nullptr;
    engine::GameObject* textPanel = nullptr;
    engine::GameObject* sensetivityPanel = nullptr;
    engine::UiView* collectionView = nullptr;
    engine::CanvasGroup* chapter = nullptr;
    engine::Image* shownPicture = nullptr;
    game::VideoPlayerScreen* screen = nullptr;
    game::CollectionMediator* mediator = nullptr;
    game::EnablerCollectionElements* registry = nullptr;
};

}  // namespace collection_test
