#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <SDL.h>

namespace engine {

// How a camera says its picture is to be turned to stand upright: the TIFF orientation tag, 1 to 8
// (1 upright, 3 upside down, 6 turned a quarter clockwise to show, 8 a quarter anticlockwise; 2, 4, 5
// and 7 are those mirrored).
struct PictureOrientation {
    int tag = 1;
    std::string problem;  // why a tag that is there could not be read; the picture is then shown as stored
};

// The orientation a JPEG's Exif segment gives; 1 for any other file or a JPEG without one. Every read is
// bounded by the bytes given, so a damaged segment only gives a problem.
PictureOrientation ReadPictureOrientation(std::span<const std::uint8_t> bytes);

// The surface turned and mirrored to stand upright, as a new RGBA surface; null when SDL cannot make one.
// Tag 1 or one out of range gives a copy as it is.
SDL_Surface* Upright(SDL_Surface& stored, int tag);

}  // namespace engine
