/*
 * Finds out how a JPEG's stored pixels must be turned to be shown upright, and turns them.
 * ReadPictureOrientation walks the file's segments to the Exif block, FromTiff looks up the
 * orientation field there through the bounds-checked TiffReader, and Upright copies the pixels
 * into place for the tag it is given. Damaged data gives tag 1 and a problem text instead of a
 * failure, so the picture can still be shown as stored.
 */
#include "engine/render/PictureOrientation.h"

#include <cstring>
#include <optional>
#include <utility>

namespace engine {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

// Reads of a TIFF block in its byte order, each checked against the block's end.
class TiffReader {
public:
    explicit TiffReader(std::span<const std::uint8_t> block) : _block(block) {}

    // Must run before the other reads, since it sets the byte order they use. The 8 bytes it asks
    // for are the TIFF header: order mark, the number 42 and the first directory's offset.
    bool ReadOrder() {
        if (_block.size() < 8) return false;
        if (_block[0] == 'I' && _block[1] == 'I') {
            _little = true;
        } else if (_block[0] == 'M' && _block[1] == 'M') {
            _little = false;
        } else {
            return false;
        }
        return U16(2) == std::optional<std::uint32_t>{42};
    }

    std::optional<std::uint32_t> U16(std::size_t at) const {
        // Testing `at` first keeps the subtraction from wrapping, and no sum is formed that a huge
        // offset from the file could overflow.
        if (at > _block.size() || _block.size() - at < 2) return std::nullopt;
        const std::uint32_t a = _block[at], b = _block[at + 1];
        // The bytes 12 01 (hex) in little order and 01 12 in big order both give 0x0112.
        return _little ? a | b << 8 : a << 8 | b;
    }

    std::optional<std::uint32_t> U32(std::size_t at) const {
        // The low half comes first in little order and last in big order: 00 00 00 08 read as big
        // has its low half at `at` + 2 and gives 8.
        const auto low = U16(_little ? at : at + 2), high = U16(_little ? at + 2 : at);
        if (!low || !high) return std::nullopt;
        return *low | *high << 16;
    }

private:
    std::span<const std::uint8_t> _block;
    bool _little = true;
};

// The orientation in the first picture's directory of an Exif block (after its "Exif\0\0").
PictureOrientation FromTiff(std::span<const std::uint8_t> block) {
    TiffReader tiff(block);
    if (!tiff.ReadOrder()) return {1, "its Exif data has no TIFF header"};
    const auto directory = tiff.U32(4);
    const auto count = directory ? tiff.U16(*directory) : std::nullopt;
    if (!count) return {1, "its Exif data points past its end"};
    for (std::uint32_t i = 0; i < *count; ++i) {
        // Offsets count from the start of the TIFF block. A directory is a 2-byte count followed
        // by 12-byte fields, so one at 8 has its fields at 10, 22, 34 and so on.
        const std::size_t entry = std::size_t{*directory} + 2 + std::size_t{12} * i;
        // Within a field the tag is at 0, the type at 2 and the value at 8; a short value fills
        // the first two value bytes in either byte order.
        const auto tag = tiff.U16(entry), type = tiff.U16(entry + 2), value = tiff.U16(entry + 8);
        if (!tag || !type || !value) return {1, "its Exif data ends inside a field"};
        if (*tag != kOrientationTag) continue;
        if (*type != kShortType) return {1, "its Exif orientation is not a number of the kind it must be"};
        if (*value < 1 || *value > 8)
            return {1, "its Exif orientation is " + std::to_string(*value) + ", none of 1 to 8"};
        return {static_cast<int>(*value), ""};
    }
    return {};
}

}  // namespace

PictureOrientation ReadPictureOrientation(std::span<const std::uint8_t> bytes) {
    // Anything that does not open with the JPEG start marker gets the default result, with no
    // problem reported.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return {};
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return {1, "its segments are damaged before the picture data"};
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;  // the picture data: no Exif after it
        // These markers stand alone, with no length after them.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const std::size_t length = std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        // The length counts its own two bytes but not the marker's. Below 2 it would make the body
        // size wrap; the loop condition keeps the right-hand side from wrapping.
        if (length < 2 || length > bytes.size() - at - 2)
            return {1, "a segment runs past the end of the file"};
        const std::span<const std::uint8_t> body = bytes.subspan(at + 4, length - 2);
        static constexpr std::uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == 0xE1 && body.size() >= sizeof kExif &&
            std::memcmp(body.data(), kExif, sizeof kExif) == 0)
            return FromTiff(body.subspan(sizeof kExif));
        // A segment at 2 with length 16 has a 14-byte body at 6, and the next marker is at 20.
        // Segments with the Exif marker but another signature are passed over here too.
        at += 2 + length;
    }
    return {};
}

// Leaves `stored` alone and returns a new surface the caller must free, or null when SDL cannot
// make one. A tag outside 2 to 8 gives just the converted copy.
SDL_Surface* Upright(SDL_Surface& stored, int tag) {
    // One format of 4 bytes per pixel lets the loop below copy whole pixels whatever the file
    // held.
    SDL_Surface* source = SDL_ConvertSurfaceFormat(&stored, SDL_PIXELFORMAT_RGBA32, 0);
    if (source == nullptr || tag < 2 || tag > 8) return source;
    const int w = source->w, h = source->h;
    const bool turned = tag >= 5;  // the stored rows become columns
    SDL_Surface* upright =
        SDL_CreateRGBSurfaceWithFormat(0, turned ? h : w, turned ? w : h, 32, SDL_PIXELFORMAT_RGBA32);
    if (upright == nullptr) {
        SDL_FreeSurface(source);
        return nullptr;
    }
    // For each shown pixel, the stored one it comes from.
    const auto from = [tag, w, h](int x, int y) -> std::pair<int, int> {
        switch (tag) {
            case 2:
                return {w - 1 - x, y};
            case 3:
                return {w - 1 - x, h - 1 - y};
            case 4:
                return {x, h - 1 - y};
            case 5:
                return {y, x};
            // A stored 4 x 3 picture is shown as 3 x 4: shown (0, 0) comes from stored (0, 2) and
            // shown (2, 0) from stored (0, 0), a quarter turn clockwise.
            case 6:
                return {y, h - 1 - x};
            case 7:
                return {w - 1 - y, h - 1 - x};
            default:
                return {w - 1 - y, x};  // 8
        }
    };
    const auto* in = static_cast<const std::uint8_t*>(source->pixels);
    auto* out = static_cast<std::uint8_t*>(upright->pixels);
    for (int y = 0; y < upright->h; ++y) {
        for (int x = 0; x < upright->w; ++x) {
            const auto [sx, sy] = from(x, y);
            // Rows are stepped by each surface's own pitch, which may be more than 4 bytes times
            // the width.
            std::memcpy(out + static_cast<std::ptrdiff_t>(y) * upright->pitch + std::ptrdiff_t{4} * x,
                        in + static_cast<std::ptrdiff_t>(sy) * source->pitch + std::ptrdiff_t{4} * sx, 4);
        }
    }
    SDL_FreeSurface(source);
    return upright;
}

}  // namespace engine
