#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "game/DataStorage/Episode/CollectionItemType.h"
#include "game/Gameplay/MiniGame/Drag/DragSOEpisodes.h"
#include "game/Gameplay/MiniGame/Tap/FreeplayProgressSettings.h"
#include "game/Kernel/Services/AudioKey.h"

namespace game {

// One row of the win popup's type-to-icon table.
struct GameplayTypeIcon {
    CollectionItemType type = CollectionItemType::None;
    std::string sprite;
    float width = 0;
    float height = 0;

    template <class V>
    void Fields(V& v) {
        // A new member needs its own line in Fields, or the visitor never sees it.
        v("type", type, engine::json::Required);
        v("sprite", sprite, engine::json::Required);
        v("width", width, engine::json::Required);
        v("height", height, engine::json::Required);
    }
};

// The tap feedback: a particle burst with its sound and a haptic pulse at every press.
struct GameplayFeedback {
    std::string particleSprite;
    std::string particleColor = "#FF8FB3";
    int particles = 10;
    float particleSize = 28;
    float hapticStrength = 0.5f;
    float hapticSeconds = 0.05f;
    // The sound table's effect heard with every burst.
    AudioKey sound = AudioKey::Tap;

    template <class V>
    void Fields(V& v) {
        v("particleSprite", particleSprite);
        v("particleColor", particleColor);
        v("particles", particles);
        v("particleSize", particleSize);
        v("hapticStrength", hapticStrength);
        v("hapticSeconds", hapticSeconds);
        v("sound", sound);
    }
};

// content/gameplay/tap.json: the tap scene's tuning and art. The bar lists hold the tap entry first,
// then the drag entry.
struct GameplayLayout {
    // Serves both as the path to load and as the name quoted when a colour in the file does not
    // parse.
    static constexpr std::string_view File = "gameplay/tap.json";

    FreeplayProgressSettings progress;
    DragSOEpisodes dragAreas;
    std::vector<std::string> progressBars;
    std::vector<std::string> colors;
    std::vector<std::string> startText;
    std::string marker;
    std::string dragHandle;
    GameplayFeedback feedback;
    std::vector<GameplayTypeIcon> contentTypeToIcons;
    // The scene's music, by episode id (entry 0: episode 1); empty: the chapter's music plays on.
    std::vector<AudioKey> audioKeys;

    template <class V>
    void Fields(V& v) {
        v("FreeplayProgressSettings", progress, engine::json::Required);
        v("DragSOEpisodes", dragAreas, engine::json::Required);
        v("progressBars", progressBars, engine::json::Required);
        v("colors", colors, engine::json::Required);
        v("startText", startText, engine::json::Required);
        v("marker", marker, engine::json::Required);
        v("dragHandle", dragHandle, engine::json::Required);
        v("feedback", feedback);
        v("contentTypeToIcons", contentTypeToIcons, engine::json::Required);
        v("audioKeys", audioKeys);
    }
};

}  // namespace game
