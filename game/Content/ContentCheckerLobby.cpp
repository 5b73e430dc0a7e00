/*
 * Checks the lobby's layout file: it is opened, read into a LobbyLayout, and the rules that follow
 * add problems without stopping, so one run can report several faults. A problem carries the JSON
 * pointer that Pointer gives for a member, so members are handed over by reference. The check of
 * cards against episodes relies on _areaIds, which must be filled beforehand.
 */
#include <string>
#include <vector>

#include "engine/content/AssetWalker.h"
#include "game/Content/ContentChecker.h"
#include "game/Scenes/LobbyLayout.h"

namespace game {

namespace {

// Gathers the sprites that name a picture while AssetWalker goes through the layout; other assets
// are passed over. It keeps addresses, not copies, because Pointer is later asked about the sprite
// inside the layout, so the layout must stay alive and unchanged meanwhile.
struct LobbyPictures {
    std::vector<const engine::SpriteRef*> pictures;

    template <class U>
    void OnAsset(engine::AssetRef<U>&, const std::string&) {}
    void OnSprite(engine::SpriteRef& sprite, const std::string&) {
        if (sprite.IsSet()) pictures.push_back(&sprite);
    }
};

}  // namespace

void ContentChecker::CheckLobby() {
    std::string file;
    const auto document = Open(std::string(LobbyLayout::File), "", "", file);
    if (!document) return;
    LobbyLayout layout;
    ReadRecord(file, *document, layout);
    // Declared after the layout, so the scope ends before the layout is destroyed.
    const PointerScope scope(*this, layout);

    if (layout.items.empty())
        AddUnlessFaulty(file, Pointer(layout.items), "the carousel needs at least one item");
    for (const EpisodeItemModel& item : layout.items)
        RequireVideo(file, Pointer(item.VideoPath), item.VideoPath, false);
    CheckCardEpisodes(file, layout);
    // The chapter screen plays entry id - 1: an episode past the list's end would be silent.
    CheckEpisodeMusic(file, layout.audioKeys, false);
    LobbyPictures collector;
    engine::AssetWalker<LobbyPictures>(collector).Walk(layout);
    for (const engine::SpriteRef* picture : collector.pictures) {
        const std::string& pointer = Pointer(*picture);
        if (const auto normal = Normal(file, pointer, picture->path))
            CheckMedia(file, pointer, MediaKind::Picture, *normal);
    }
    const LobbyCardStyle& card = layout.card;
    for (const std::string* colour :
         {&card.normalColor, &card.lockedPictureColor, &card.lockedBackgroundColor, &card.normalNameColor,
          &card.lockedNameColor, &card.normalInfoColor, &card.lockedInfoColor}) {
        if (!ParseColour(*colour))
            AddUnlessFaulty(file, Pointer(*colour),
                            "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + *colour + "\"");
    }
    if (!layout.swipeSound.empty()) {
        if (const auto normal = Normal(file, Pointer(layout.swipeSound), layout.swipeSound))
            CheckMedia(file, Pointer(layout.swipeSound), MediaKind::Sound, *normal);
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. A
    // scale of 1 or 2 passes, 0.99 does not.
    if (!(layout.pulse._maxSize >= 1 && layout.pulse._maxSize <= 2))
        AddUnlessFaulty(file, Pointer(layout.pulse._maxSize), "expected a scale from 1 to 2");
    if (!(layout.pulse._duration > 0 && layout.pulse._duration <= 10))
        AddUnlessFaulty(file, Pointer(layout.pulse._duration), "expected seconds above 0, at most 10");
}

void ContentChecker::CheckCardEpisodes(const std::string& file, const LobbyLayout& layout) {
    // With an episode file at fault its id may be unknown: that problem is the one to mend first.
    if (!EpisodesReadWell()) return;
    std::string ids;
    for (const auto& [episode, areas] : _areaIds) ids += (ids.empty() ? "" : ", ") + std::to_string(episode);
    // With episodes 1 and 2 noted, an unlocked card for episode 3 is reported and a locked one is
    // not. A card whose IsLocked is at fault is skipped, as its value cannot be relied on.
    for (const EpisodeItemModel& item : layout.items) {
        // A locked card opens nothing, so a "coming soon" card may name an episode not written yet.
        if (item.IsLocked || IsFaulty(file, Pointer(item.IsLocked)) || _areaIds.contains(item.EpisodeId))
            continue;
        AddUnlessFaulty(file, Pointer(item.EpisodeId),
                        "the card opens episode " + std::to_string(item.EpisodeId) +
                            ", which no listed episode is (the episodes are " + (ids.empty() ? "none" : ids) +
                            "); Play would show an empty chapter");
    }
}

}  // namespace game
