/*
 * Looks the gallery mediator up once in Start and forwards clicks to it; without one, a click does
 * nothing.
 */
#include "game/Collection/ShowFinalVideoButton.h"

#include "engine/core/Engine.h"
#include "game/Collection/CollectionMediator.h"

namespace game {

void ShowFinalVideoButton::Start() {
    collectionMediator = engine().FindObjectOfType<CollectionMediator>(true);
}

void ShowFinalVideoButton::ShowFInalVideo() {
    if (collectionMediator) collectionMediator->ShowFinalVideo();
}

}  // namespace game
