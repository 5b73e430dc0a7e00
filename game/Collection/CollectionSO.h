/*
 * Holds one gallery as plain data and names its members to a visitor through Fields, so the code
 * that fills a record and the code that lists its members share one declaration.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/content/SpriteRef.h"
#include "engine/json/JsonTraits.h"
#include "game/Collection/CellAbout.h"
#include "game/Collection/CellSensetivity.h"
#include "game/Collection/VideoObject.h"
#include "game/UI/ContentShow/ImageObject.h"

namespace game {

// One episode's gallery (content/episodes/epN/gallery.json).
struct CollectionSO {
    std::string Name;
    engine::SpriteRef Avatar;
    std::string Descriprion;
    std::vector<CellAbout> FullDescription;
    std::vector<ImageObject> Images;
    std::vector<VideoObject> Videos;
    std::vector<CellSensetivity> Sensetivites;
    VideoObject startVideo;
    VideoObject episodeVideo;

    template <class V>
    void Fields(V& v) {
        // The tag makes a member mandatory in the file. The description and the lists go without
        // it, so a gallery may leave them out.
        v("Name", Name, engine::json::Required);
        v("Avatar", Avatar, engine::json::Required);
        v("Descriprion", Descriprion);
        v("FullDescription", FullDescription);
        v("Images", Images);
        v("Videos", Videos);
        v("Sensetivites", Sensetivites);
        v("startVideo", startVideo, engine::json::Required);
        v("episodeVideo", episodeVideo, engine::json::Required);
    }
};

}  // namespace game
