#pragma once

namespace engine {

// How a picture meets a rectangle of another shape: stretched to it (UI art made for any size), whole
// inside it with the rest left empty, or covering it, cropped about its centre (photos in frames).
enum class ImageFit { Stretch, Contain, Cover };

}  // namespace engine
