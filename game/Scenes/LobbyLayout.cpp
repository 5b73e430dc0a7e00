/*
 * Turns text from the lobby's layout file into typed values and refuses what it can't read. A bad
 * colour comes back as an empty optional, so the caller decides how to report it, while an unknown
 * image fit throws from the JSON traits.
 */
#include "game/Scenes/LobbyLayout.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "engine/json/JsonText.h"

namespace game {

std::optional<engine::Color> ParseColour(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return std::nullopt;
    std::uint32_t value = 0;
    const char* begin = text.data() + 1;
    const char* end = text.data() + text.size();
    // from_chars takes bare hex digits and stops at the first other character, so the check
    // against end refuses text such as "#12345G".
    const auto [at, error] = std::from_chars(begin, end, value, 16);
    if (error != std::errc() || at != end) return std::nullopt;
    const bool alpha = text.size() == 9;
    // With alpha the low byte is split off: "#80FF0040" gives rgb 0x80FF00 and alpha 0x40, which
    // is 64 / 255, about 0.25.
    const std::uint32_t rgb = alpha ? value >> 8 : value;
    engine::Color colour = engine::Color::Hex(rgb);
    if (alpha) colour.a = static_cast<float>(value & 0xffu) / 255.0f;
    return colour;
}

}  // namespace game

namespace {

constexpr std::array<std::pair<const char*, engine::ImageFit>, 3> kFits = {{
    {"cover", engine::ImageFit::Cover},
    {"contain", engine::ImageFit::Contain},
    {"stretch", engine::ImageFit::Stretch},
}};

}  // namespace

std::string engine::json::Traits<engine::ImageFit>::Expected() {
    return R"("cover", "contain" or "stretch")";
}

void engine::json::Traits<engine::ImageFit>::Write(nlohmann::ordered_json& out, const engine::ImageFit& fit) {
    for (const auto& [name, value] : kFits)
        if (value == fit) out = name;
}

void engine::json::Traits<engine::ImageFit>::Read(const nlohmann::ordered_json& in, engine::ImageFit& fit) {
    if (in.is_string())
        for (const auto& [name, value] : kFits)
            if (in.get_ref<const std::string&>() == name) {
                fit = value;
                return;
            }
    // Reached for a value that isn't a string and for an unknown name; fit keeps its old value.
    throw std::invalid_argument("expected " + Expected() + ", found " + DescribeJsonValue(in));
}
