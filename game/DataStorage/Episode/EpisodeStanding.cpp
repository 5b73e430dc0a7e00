/*
 * Sums up an episode's current pass in one walk over its chapters, placing each by its id against
 * completedChaptersCount + 1.
 */
#include "game/DataStorage/Episode/EpisodeStanding.h"

#include "game/DataStorage/Episode/EpisodeData.h"

namespace game {

EpisodeStanding StandingOf(const EpisodeData& episode) {
    EpisodeStanding standing;
    standing.chapters = static_cast<std::int32_t>(episode.chapters.size());
    standing.completedOnce = episode.completed;
    const std::int32_t current = episode.completedChaptersCount + 1;
    std::int32_t position = 0;
    for (const ChapterData& chapter : episode.chapters) {
        ++position;
        const auto points = static_cast<std::int32_t>(chapter.points.size());
        standing.areas += points;
        if (chapter.id < current) {
            standing.won += points;
        } else if (chapter.id == current) {
            standing.chapter = position;
            // A point won twice is counted twice, so the count is capped: 6 wins in a chapter of 5
            // points add 5.
            standing.won += chapter.completedAreasCount < points ? chapter.completedAreasCount : points;
        }
    }
    return standing;
}

}  // namespace game
