/*
 * Each update deactivates the linked waiting screen, if there is one, whatever collections it
 * receives.
 */
#include "game/UI/Panels/Views/CollectionView.h"

#include "engine/core/GameObject.h"

namespace game {

void CollectionView::UpdateView(const ChapterCollections& /*chapterCollections*/) {
    if (engine::GameObject* wait = _waitScreen.Get()) wait->SetActive(false);
}

}  // namespace game
