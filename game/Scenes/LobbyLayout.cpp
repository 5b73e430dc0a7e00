/*
 * Turns a hex colour string from the layout into an engine colour, and returns nothing for a wrong
 * length, a missing hash or a stray character.
 */
#include "game/Scenes/LobbyLayout.h"

#include <charconv>
#include <cstdint>

namespace game {

std::optional<engine::Color> ParseColour(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return std::nullopt;
    std::uint32_t value = 0;
    const char* begin = text.data() + 1;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(begin, end, value, 16);
    if (error != std::errc() || at != end) return std::nullopt;
    const bool alpha = text.size() == 9;
    // "#11223380" gives 0x11223380: the shift leaves 0x112233, and the low byte 0x80 becomes an
    // alpha of 128 / 255.
    const std::uint32_t rgb = alpha ? value >> 8 : value;
    engine::Color colour = engine::Color::Hex(rgb);
    if (alpha) colour.a = static_cast<float>(value & 0xffu) / 255.0f;
    return colour;
}

}  // namespace game
