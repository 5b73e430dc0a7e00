#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/SpriteRef.h"
#include "engine/json/Json.h"
#include "engine/render/Color.h"
#include "engine/ui/ImageFit.h"
#include "game/Kernel/Services/AudioKey.h"
#include "game/UI/Scroll/EpisodeItemModel.h"

namespace game {

// The carousel cards' sizes and colours ("#RRGGBB" or "#RRGGBBAA").
struct LobbyCardStyle {
    float width = 600;
    float height = 760;
    // Distance between the centres of neighbouring cards.
    float spacing = 560;
    float centeredSize = 530;
    float normalSize = 330;
    engine::SpriteRef background;
    std::string normalColor = "#FFFFFF";
    std::string lockedPictureColor = "#6E6878";
    std::string lockedBackgroundColor = "#8C8698";
    std::string normalNameColor = "#F4EEF8";
    std::string lockedNameColor = "#A89BB8";
    std::string normalInfoColor = "#A89BB8";
    std::string lockedInfoColor = "#6E6878";
    // How the card's picture meets its square box.
    engine::ImageFit pictureFit = engine::ImageFit::Cover;

    template <class V>
    void Fields(V& v) {
        v("width", width);
        v("height", height);
        v("spacing", spacing);
        v("centeredSize", centeredSize);
        v("normalSize", normalSize);
        v("background", background);
        v("normalColor", normalColor);
        v("lockedPictureColor", lockedPictureColor);
        v("lockedBackgroundColor", lockedBackgroundColor);
        v("normalNameColor", normalNameColor);
        v("lockedNameColor", lockedNameColor);
        v("normalInfoColor", normalInfoColor);
        v("lockedInfoColor", lockedInfoColor);
        v("pictureFit", pictureFit);
    }
};

// The area point template: a glow the player taps, with the area's icon on it.
struct LobbyPointStyle {
    engine::SpriteRef glow;
    float size = 150;
    float iconSize = 84;

    template <class V>
    void Fields(V& v) {
        v("glow", glow, engine::json::Required);
        v("size", size);
        v("iconSize", iconSize);
    }
};

// The progress strip's templates.
struct LobbyStripStyle {
    engine::SpriteRef start;
    engine::SpriteRef end;
    engine::SpriteRef line;
    engine::SpriteRef lineFill;
    engine::SpriteRef normalIcon;
    engine::SpriteRef markedIcon;

    template <class V>
    void Fields(V& v) {
        v("start", start, engine::json::Required);
        v("end", end, engine::json::Required);
        v("line", line, engine::json::Required);
        v("lineFill", lineFill, engine::json::Required);
        v("normalIcon", normalIcon, engine::json::Required);
        v("markedIcon", markedIcon, engine::json::Required);
    }
};

// The breathing of the episode button and the area points.
struct LobbyPulse {
    float _maxSize = 1.08f;
    float _duration = 0.6f;

    template <class V>
    void Fields(V& v) {
        v("_maxSize", _maxSize);
        v("_duration", _duration);
    }
};

// content/lobby/lobby.json: what the lobby scene shows beyond the episodes themselves.
struct LobbyLayout {
    static constexpr std::string_view File = "lobby/lobby.json";

    // Carousel order; one per shipped episode and any locked cards.
    std::vector<EpisodeItemModel> items;
    // The music of each episode, by episode order.
    std::vector<AudioKey> audioKeys;
    AudioKey mainMenuAudioKey = AudioKey::BackMusic;
    LobbyCardStyle card;
    LobbyPointStyle point;
    LobbyStripStyle strip;
    // Played by the carousel when a card comes to the centre.
    std::string swipeSound;
    LobbyPulse pulse;

    template <class V>
    void Fields(V& v) {
        v("items", items, engine::json::Required);
        v("audioKeys", audioKeys, engine::json::Required);
        v("mainMenuAudioKey", mainMenuAudioKey);
        v("card", card);
        v("point", point, engine::json::Required);
        v("strip", strip, engine::json::Required);
        v("swipeSound", swipeSound);
        v("pulse", pulse);
    }
};

// "#RRGGBB" or "#RRGGBBAA"; nothing for any other text.
std::optional<engine::Color> ParseColour(std::string_view text);

}  // namespace game

// Layouts name a picture's fit: "cover", "contain" or "stretch".
template <>
struct engine::json::Traits<engine::ImageFit> {
    static std::string Expected();
    static void Write(nlohmann::ordered_json& out, const engine::ImageFit& fit);
    static void Read(const nlohmann::ordered_json& in, engine::ImageFit& fit);
};
