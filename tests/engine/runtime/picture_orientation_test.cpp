/*
 * Builds tiny JPEG files byte by byte, checks the orientation read from them, and checks apart
 * from that how each orientation rearranges pixels. ExifSegment writes the segment and Jpeg puts
 * it between a start marker and a short ending; the tests then damage single bytes. The offsets
 * they damage follow from the exact layout the helpers write, so a change to ExifSegment moves
 * them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/PictureOrientation.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An Exif segment (APP1) whose first directory holds one field; big- or little-endian.
Bytes ExifSegment(std::uint16_t tag, std::uint16_t type, std::uint16_t value, bool little) {
    Bytes tiff;
    const auto u16 = [&](std::uint32_t v) {
        if (little) {
            tiff.push_back(v & 0xFF);
            tiff.push_back(v >> 8 & 0xFF);
        } else {
            tiff.push_back(v >> 8 & 0xFF);
            tiff.push_back(v & 0xFF);
        }
    };
    const auto u32 = [&](std::uint32_t v) {
        if (little) {
            u16(v & 0xFFFF);
            u16(v >> 16);
        } else {
            u16(v >> 16);
            u16(v & 0xFFFF);
        }
    };
    tiff.push_back(little ? 'I' : 'M');
    tiff.push_back(little ? 'I' : 'M');
    u16(42);
    // Offsets count from the byte-order letters, so 8 points just past this header of 2 + 2 + 4
    // bytes.
    u32(8);
    u16(1);
    u16(tag);
    u16(type);
    u32(1);
    // A 16-bit value fills the first half of the field's four-byte slot in either byte order; the
    // zero after it pads the rest.
    u16(value);
    u16(0);
    u32(0);
    Bytes segment{0xFF, 0xE1};
    // The length counts its own two bytes but not the marker: 2 + 6 + 26 = 34, for a segment of 36
    // bytes. It is written high byte first even when the TIFF part is little-endian.
    const std::size_t length = 2 + 6 + tiff.size();
    segment.push_back(static_cast<std::uint8_t>(length >> 8));
    segment.push_back(static_cast<std::uint8_t>(length & 0xFF));
    for (char c : {'E', 'x', 'i', 'f', '\0', '\0'}) segment.push_back(static_cast<std::uint8_t>(c));
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    return segment;
}

Bytes Jpeg(const Bytes& segments) {
    Bytes file{0xFF, 0xD8};
    file.insert(file.end(), segments.begin(), segments.end());
    // A scan header of the least length, two data bytes and the end marker: enough to close the
    // file, with no picture to decode.
    for (int b : {0xFF, 0xDA, 0x00, 0x02, 0x12, 0x34, 0xFF, 0xD9})
        file.push_back(static_cast<std::uint8_t>(b));
    return file;
}

TEST(PictureOrientations, ReadFromTheExifSegmentAndDamageGivesAProblemNotACrash) {
    // A well-formed APP1 of length 8 (2 + 6 bytes) that does not begin with the Exif name, so it
    // has to be skipped, not reported.
    const Bytes xmp = {0xFF, 0xE1, 0x00, 0x08, 'h', 't', 't', 'p', ':', '/'};
    Bytes cutShort = Jpeg(ExifSegment(0x0112, 3, 6, false));
    cutShort.resize(20);  // the segment says it is longer than the file
    Bytes pastEnd = ExifSegment(0x0112, 3, 6, true);
    // Byte 14 is 2 of marker, 2 of length, 6 of name and 4 into the TIFF part. The offset goes
    // from 8 to 240 in a part of 26 bytes.
    pastEnd[14] = 0xF0;  // the directory's offset, little-endian, now far past the segment
    Bytes hugeCount = ExifSegment(0x0100, 3, 640, false);  // not the orientation: the search goes on
    hugeCount[18] = 0xFF;  // a directory of 65 thousand fields in a segment of one
    hugeCount[19] = 0xFF;
    Bytes badOrder = ExifSegment(0x0112, 3, 6, true);
    badOrder[10] = 'X';
    const struct {
        const char* name;
        Bytes file;
        int tag;
        std::string problem;  // part of it; empty for none
    } cases[] = {
        {"big-endian 6", Jpeg(ExifSegment(0x0112, 3, 6, false)), 6, ""},
        {"little-endian 8", Jpeg(ExifSegment(0x0112, 3, 8, true)), 8, ""},
        {"after another APP1", Jpeg([&] {
             Bytes both = xmp;
             const Bytes exif = ExifSegment(0x0112, 3, 3, true);
             both.insert(both.end(), exif.begin(), exif.end());
             return both;
         }()),
         3, ""},
        {"no orientation field", Jpeg(ExifSegment(0x0100, 3, 640, true)), 1, ""},
        {"no Exif", Jpeg(xmp), 1, ""},
        {"not a JPEG", Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, 1, ""},
        {"empty", Bytes{}, 1, ""},
        {"orientation 9", Jpeg(ExifSegment(0x0112, 3, 9, false)), 1, "none of 1 to 8"},
        {"orientation of another type", Jpeg(ExifSegment(0x0112, 4, 6, false)), 1, "not a number"},
        {"segment past the file's end", cutShort, 1, "past the end of the file"},
        {"directory past the segment", Jpeg(pastEnd), 1, "past its end"},
        {"more fields than the segment holds", Jpeg(hugeCount), 1, "ends inside a field"},
        {"no byte order", Jpeg(badOrder), 1, "no TIFF header"},
    };
    for (const auto& c : cases) {
        const PictureOrientation got = ReadPictureOrientation(c.file);
        EXPECT_EQ(got.tag, c.tag) << c.name;
        // An empty expectation needs a check of its own, as find("") succeeds on any string.
        if (c.problem.empty())
            EXPECT_EQ(got.problem, "") << c.name;
        else
            EXPECT_NE(got.problem.find(c.problem), std::string::npos) << c.name << ": " << got.problem;
    }
}

TEST(PictureOrientations, AFileCutAnywhereGivesTheTagOrNone) {
    // The file is 46 bytes and its segment ends at 38. The spans below are prefixes of this one
    // buffer, so a read past the cut would find the real bytes and show up as tag 6 too early.
    const Bytes whole = Jpeg(ExifSegment(0x0112, 3, 6, false));
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const PictureOrientation got = ReadPictureOrientation(std::span(whole.data(), size));
        // Cut inside the segment, the tag is not read; cut after it, it is.
        EXPECT_EQ(got.tag, size >= 4 + 2 + 6 + 26 ? 6 : 1) << "cut at " << size;
        if (got.tag == 1 && size >= 6) {
            EXPECT_NE(got.problem, "") << "cut at " << size;  // a segment's length stands, its body does not
        }
    }
}

TEST(PictureOrientations, EachTagTurnsAndMirrorsThePixelsUpright) {
    // Stored 3 wide and 2 high, pixels numbered in reading order.
    SurfacePtr stored(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(stored);
    for (int i = 0; i < 6; ++i) {
        auto* pixel = static_cast<std::uint8_t*>(stored->pixels) +
                      static_cast<std::ptrdiff_t>(i / 3) * stored->pitch +
                      static_cast<std::ptrdiff_t>(i % 3) * 4;
        // The number travels in the red byte.
        pixel[0] = static_cast<std::uint8_t>(i);
        pixel[3] = 255;
    }
    const struct {
        int tag;
        int width;
        // For tag 6, the rows 0 1 2 and 3 4 5 are turned clockwise: the left column, read from the
        // bottom up, becomes the top row 3 0, then follow 4 1 and 5 2. Tags 5 to 8 swap the sides,
        // hence width 2.
        std::vector<int> shown;  // the stored numbers in reading order, as shown
    } cases[] = {
        {1, 3, {0, 1, 2, 3, 4, 5}}, {2, 3, {2, 1, 0, 5, 4, 3}}, {3, 3, {5, 4, 3, 2, 1, 0}},
        {4, 3, {3, 4, 5, 0, 1, 2}}, {5, 2, {0, 3, 1, 4, 2, 5}}, {6, 2, {3, 0, 4, 1, 5, 2}},
        {7, 2, {5, 2, 4, 1, 3, 0}}, {8, 2, {2, 5, 1, 4, 0, 3}},
    };
    for (const auto& c : cases) {
        // The same stored surface serves all the cases, so turning it must leave it unchanged.
        const SurfacePtr upright(Upright(*stored, c.tag));
        ASSERT_TRUE(upright) << c.tag;
        ASSERT_EQ(upright->w, c.width) << c.tag;
        ASSERT_EQ(upright->h, 6 / c.width) << c.tag;
        std::vector<int> shown;
        for (int y = 0; y < upright->h; ++y)
            for (int x = 0; x < upright->w; ++x)
                shown.push_back(static_cast<std::uint8_t*>(
                    upright
                        ->pixels)[static_cast<std::ptrdiff_t>(y) * upright->pitch + std::ptrdiff_t{4} * x]);
        EXPECT_EQ(shown, c.shown) << "orientation " << c.tag;
    }
}

}  // namespace
}  // namespace engine
