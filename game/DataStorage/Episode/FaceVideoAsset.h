#pragma once

#include <string>

namespace game {

// Authored face clips of an episode's character (streaming-assets paths).
struct FaceVideoAsset {
    std::string pathIdle;
    std::string pathLightSmile;
    std::string pathHardSmile;

    template <class V>
    void Fields(V& v) {
        v("pathIdle", pathIdle);
        v("pathLightSmile", pathLightSmile);
        v("pathHardSmile", pathHardSmile);
    }
};

}  // namespace game
