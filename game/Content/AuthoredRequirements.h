#pragma once

#include <array>
#include <string_view>

#include "game/DataStorage/Episode/ChapterCollections.h"
#include "game/DataStorage/Episode/ChapterData.h"
#include "game/DataStorage/Episode/ChapterPoint.h"
#include "game/DataStorage/Episode/CollectionItem.h"
#include "game/DataStorage/Episode/EpisodeData.h"
#include "game/DataStorage/Episode/FaceVideoAsset.h"
#include "game/DataStorage/Episode/GirlAreaVideoData.h"
#include "game/DataStorage/Episode/ScreenPosition.h"

namespace game {

// Members that authored content must hold although the record leaves them optional: the saved
// progress is read through the same records and may lack them, so the records cannot mark them
// json::Required. These are the members the game reads; titles, names, item ids and item paths,
// the two face clips nothing plays, and the completion state are left out.
template <class T>
struct AuthoredRequirements {
    static constexpr std::array<std::string_view, 0> names{};
};

template <>
struct AuthoredRequirements<EpisodeData> {
    static constexpr std::array<std::string_view, 4> names{"id", "chapters", "collections", "girlAreas"};
};

template <>
struct AuthoredRequirements<ChapterData> {
    static constexpr std::array<std::string_view, 3> names{"id", "backVideoPath", "points"};
};

template <>
struct AuthoredRequirements<ChapterPoint> {
    static constexpr std::array<std::string_view, 4> names{"id", "screenPos", "girlAreaId", "collectionsId"};
};

template <>
struct AuthoredRequirements<ScreenPosition> {
    static constexpr std::array<std::string_view, 2> names{"x", "y"};
};

template <>
struct AuthoredRequirements<ChapterCollections> {
    static constexpr std::array<std::string_view, 2> names{"id", "items"};
};

template <>
struct AuthoredRequirements<CollectionItem> {
    static constexpr std::array<std::string_view, 2> names{"itemType", "icon"};
};

template <>
struct AuthoredRequirements<GirlAreaVideoData> {
    static constexpr std::array<std::string_view, 6> names{
        "id", "pathIdleVideo", "pathSmileVideo", "pathFinalVideo", "icon", "showFace"};
};

template <>
struct AuthoredRequirements<FaceVideoAsset> {
    static constexpr std::array<std::string_view, 1> names{"pathHardSmile"};
};

}  // namespace game
