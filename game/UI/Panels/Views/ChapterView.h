#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/widgets/Link.h"

namespace engine {
class GameObject;
}

namespace game {

class ChapterPointView;
class MainMenuMediator;
struct ChapterData;
struct EpisodeData;

// Builds one point from _areaItem for every area of the episode's current chapter that is not yet won,
// each anchored at its authored position in _container. The points made by one UpdateView are
// destroyed by the next.
class ChapterView : public engine::Component {
public:
    // Authored.
    engine::Template<ChapterPointView> _areaItem;
    engine::Link<engine::GameObject> _container;

    void Construct(MainMenuMediator& menuMediator);

    // Throws LookupError for a point whose area the episode lacks.
    void UpdateView(EpisodeData& episodeData);
    void SelectItem(std::int32_t id);
    void RunGame(std::int32_t id);
    void Cleanup();

    // The points of the last UpdateView that still exist.
    std::vector<ChapterPointView*> PointViews() const;
    const ChapterData* Chapter() const { return _chapterData; }

private:
    std::vector<engine::Link<ChapterPointView>> _pointViews;
    const ChapterData* _chapterData = nullptr;
    MainMenuMediator* _menuMediator = nullptr;
};

}  // namespace game
