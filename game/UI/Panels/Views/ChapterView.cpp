/*
 * Rebuilds the chapter's points for an episode and passes a pressed point's id to the mediator to
 * start gameplay. UpdateView clears the old points, then creates one view per uncompleted point
 * and links it in _pointViews, which Cleanup and PointViews walk. Construct must have run before a
 * point is pressed.
 */
#include "game/UI/Panels/Views/ChapterView.h"

#include "engine/core/Engine.h"
#include "game/DataStorage/Episode/EpisodeData.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/Panels/Views/ChapterPointView.h"

namespace game {

void ChapterView::Construct(MainMenuMediator& menuMediator) {
    _menuMediator = &menuMediator;
}

void ChapterView::UpdateView(EpisodeData& episodeData) {
    Cleanup();
    const ChapterData& chapter = episodeData.GetChapter();
    // Kept as a pointer, not a copy, so what Chapter() returns is usable only as long as that
    // chapter object exists.
    _chapterData = &chapter;
    engine::GameObject& container = AuthoredLink(_container, *this, "_container");
    for (const ChapterPoint& point : chapter.points) {
        // Won points get no view: with points 1, 2 and 3 and point 2 completed, only 1 and 3 are
        // made.
        if (point.completed) continue;
        ChapterPointView& view = _areaItem.Instantiate(container);
        const GirlAreaVideoData& area = episodeData.GetVideoData(point.girlAreaId);
        view.Setup(point.id, point.screenPos.ToVec2(), area, *this, point.completed);
        _pointViews.emplace_back(view);
    }
}

void ChapterView::Cleanup() {
    for (auto it = _pointViews.rbegin(); it != _pointViews.rend(); ++it) {
        if (ChapterPointView* view = it->Get()) {
            // Destruction lands at the end of the frame; inactive at once, it neither draws nor takes taps.
            view->gameObject().SetActive(false);
            engine().Destroy(view->gameObject());
        }
    }
    // Emptied at once, so PointViews stops reporting these points before their destruction lands.
    // Calling Cleanup again is then harmless.
    _pointViews.clear();
}

std::vector<ChapterPointView*> ChapterView::PointViews() const {
    std::vector<ChapterPointView*> views;
    for (const engine::Link<ChapterPointView>& link : _pointViews)
        if (ChapterPointView* view = link.Get(); view && !view->IsDestroyed()) views.push_back(view);
    return views;
}

void ChapterView::SelectItem(std::int32_t id) {
    _menuMediator->StartGameplay(id);
}

void ChapterView::RunGame(std::int32_t id) {
    _menuMediator->StartGameplay(id);
}

}  // namespace game
