#include "game/DataStorage/PositionUpgrade.h"

#include "game/DataStorage/PlayerProgress.h"

namespace game {

namespace {

template <class F>
void ForEachPoint(PlayerProgress& progress, F&& visit) {
    for (const auto& episode : progress.episodes) {
        if (episode == nullptr) continue;
        for (ChapterData& chapter : episode->chapters)
            for (ChapterPoint& point : chapter.points) visit(point);
    }
}

}  // namespace

std::size_t ConvertCanvasPositions(PlayerProgress& progress) {
    // The whole document was written one way: a single coordinate above 1 says which.
    bool inCanvasUnits = false;
    ForEachPoint(progress, [&](const ChapterPoint& point) {
        inCanvasUnits = inCanvasUnits || point.screenPos.x > 1 || point.screenPos.y > 1;
    });
    if (!inCanvasUnits) return 0;
    std::size_t converted = 0;
    ForEachPoint(progress, [&](ChapterPoint& point) {
        point.screenPos = point.screenPos.FromCanvasUnits();
        ++converted;
    });
    return converted;
}

}  // namespace game
