#pragma once

#include "engine/core/Component.h"
#include "engine/widgets/Link.h"

namespace engine {
class GameObject;
}

namespace game {

struct ChapterCollections;

// A chapter's reward view: showing a reward set takes its waiting screen away.
class CollectionView : public engine::Component {
public:
    // Authored.
    engine::Link<engine::GameObject> _waitScreen;

    void UpdateView(const ChapterCollections& chapterCollections);
};

}  // namespace game
