/*
 * Looks up the mediator and the button on waking, and routes clicks through Clicked to the virtual
 * Show, so subclasses override Show without subscribing themselves.
 */
#include "game/Collection/ButtonS/BaseCollectionButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/widgets/Button.h"
#include "game/Collection/CollectionMediator.h"

namespace game {

void BaseCollectionButton::Awake() {
    collectionMediator = engine().FindObjectOfType<CollectionMediator>(true);
    button = gameObject().GetComponent<engine::Button>();
    if (button) button->OnClick().Add(this, &BaseCollectionButton::Clicked);
}

void BaseCollectionButton::CheckLock(bool isLock) {
    // The overlay is optional: without one, nothing changes.
    if (engine::GameObject* block = blockObject.Get()) block->SetActive(isLock);
}

}  // namespace game
