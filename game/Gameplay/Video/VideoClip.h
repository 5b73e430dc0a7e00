#pragma once

#include <string>

namespace game {

// An authored video clip: a content path under the content folder ("video/ep1/layer1.mp4").
struct VideoClip {
    std::string contentPath;
};

}  // namespace game
