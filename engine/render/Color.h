/*
 * A plain colour value with exact float comparison, so colours that differ only by rounding are
 * unequal.
 */
#pragma once

namespace engine {

// RGBA, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend constexpr bool operator==(const Color&, const Color&) = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB, opaque.
    static constexpr Color Hex(unsigned rgb) {
        // Each byte is shifted down, masked and divided by 255: 0xFF8000 gives r 1, g 128/255
        // (about 0.502) and b 0.
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f, 1};
    }
};

}  // namespace engine
