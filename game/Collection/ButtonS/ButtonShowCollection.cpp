/*
 * Subscribes to its own object's button on waking, and each click opens or closes the gallery
 * according to isShow.
 */
#include "game/Collection/ButtonS/ButtonShowCollection.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/widgets/Button.h"
#include "game/Collection/CollectionMediator.h"

namespace game {

void ButtonShowCollection::Awake() {
    button = gameObject().GetComponent<engine::Button>();
    if (button) button->OnClick().Add(this, &ButtonShowCollection::ShowPanel);
}

void ButtonShowCollection::ShowPanel() {
    // Awake does not look the mediator up, so it must be assigned before the first click.
    if (!collectionMediator)
        throw std::runtime_error("'" + gameObject().Name() + "' has no collectionMediator");
    if (isShow)
        collectionMediator->ShowPanel();
    else
        collectionMediator->HidePanel();
}

}  // namespace game
