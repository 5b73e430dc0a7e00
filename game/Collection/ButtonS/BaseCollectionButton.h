#pragma once

#include "engine/core/Component.h"
#include "engine/widgets/Link.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class CollectionMediator;

// Base of the gallery's item buttons: a click runs the subclass's Show; the lock overlay covers the
// button and takes its touches while the item is locked.
class BaseCollectionButton : public engine::Component {
public:
    engine::Link<engine::GameObject> blockObject;

    virtual void CheckLock(bool isLock);
    virtual void FillItem() {}

protected:
    // Finds the mediator and listens to the button of the same object.
    void Awake() override;
    virtual void Show() {}

    engine::Button* button = nullptr;
    CollectionMediator* collectionMediator = nullptr;

private:
    void Clicked() { Show(); }
};

}  // namespace game
