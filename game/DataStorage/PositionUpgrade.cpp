#include "game/DataStorage/PositionUpgrade.h"

#include <algorithm>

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
    // A point off the canvas lands on its edge: left above 1, it would be taken for canvas units again
    // at the next read and shrunk once more every start.
    ForEachPoint(progress, [&](ChapterPoint& point) {
        const ScreenPosition fraction = point.screenPos.FromCanvasUnits();
        point.screenPos = {std::min(fraction.x, 1.0f), std::min(fraction.y, 1.0f)};
        ++converted;
    });
    return converted;
}

}  // namespace game
