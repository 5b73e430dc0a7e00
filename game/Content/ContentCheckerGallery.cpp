/*
 * Checks the list of galleries and each gallery it names against the episodes already read.
 * NoteUnlockIds must have run for the episodes first, since it fills the id sets that
 * CheckGalleries and CheckGallery look things up in. CheckGalleries ties each list entry to an
 * episode by its position and hands its path to CheckGallery, which tests pictures, unlock ids,
 * sizes, videos and ratings. When the episode ids cannot be relied on, the id tests are skipped
 * and the other tests still run.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/AssetWalker.h"
#include "game/Collection/CollectionList.h"
#include "game/Content/ContentChecker.h"

namespace game {

namespace {

// A rating lights this many stars at most.
constexpr std::int32_t kStars = 5;

struct GalleryPictures {
    // Points into the walked record instead of copying, because Pointer() finds a JSON pointer
    // only for a value that belongs to a record in scope. The record must outlive this list.
    std::vector<const engine::SpriteRef*> pictures;

    template <class U>
    void OnAsset(engine::AssetRef<U>&, const std::string&) {}
    void OnSprite(engine::SpriteRef& sprite, const std::string&) { pictures.push_back(&sprite); }
};

}  // namespace

void ContentChecker::NoteUnlockIds(const EpisodeData& episode) {
    // Creates the entry even for an episode without chapters, so having a key here also means that
    // the episode is listed.
    std::set<std::int32_t>& ids = _unlockIds[episode.id];
    const std::string prefix = std::to_string(episode.id);
    // Ids are joined as decimal text, not added: episode 2 gives 299 here, and its chapter 3,
    // point 4 gives 234 below.
    ids.insert(std::stoi(prefix + "99"));
    for (const ChapterData& chapter : episode.chapters) {
        for (const ChapterPoint& point : chapter.points) {
            const std::string digits = prefix + std::to_string(chapter.id) + std::to_string(point.id);
            // Ids too long for 32 bits can never come from a won area.
            if (digits.size() < 10) ids.insert(std::stoi(digits));
        }
    }
}

void ContentChecker::CheckGalleries() {
    // With an episode file at fault its ids are not all known: that problem is the one to mend first.
    _galleryIdsKnown = std::none_of(_problems.begin(), _problems.end(), [](const ContentProblem& problem) {
        // Looks only at problems recorded so far, so the episodes must be checked before this
        // runs. A fault in the sound table, for example, leaves the id tests on.
        return problem.file.starts_with("episodes/") || problem.file.starts_with("settings/");
    });
    std::string file;
    const auto document = Open(std::string(CollectionList::File), "", "", file);
    if (!document) return;
    CollectionList list;
    ReadRecord(file, *document, list);
    const PointerScope scope(*this, list);
    if (list.allEpisodes.empty())
        AddUnlessFaulty(file, Pointer(list.allEpisodes),
                        "the list needs one gallery per episode, from episode 1");
    for (std::size_t i = 0; i < list.allEpisodes.size(); ++i) {
        const auto& entry = list.allEpisodes[i];
        const std::string& pointer = Pointer(entry);
        // Position decides the episode: entry 0 belongs to episode 1, so reordering the list
        // reassigns galleries.
        const auto id = static_cast<std::int32_t>(i + 1);
        if (_galleryIdsKnown && !_unlockIds.contains(id)) {
            AddUnlessFaulty(file, pointer,
                            "entry " + std::to_string(i) + " is the gallery of episode " +
                                std::to_string(id) + ", and no listed episode has that id");
        }
        if (!entry.IsSet()) {
            AddUnlessFaulty(file, pointer, "expected the content path of a gallery, found an empty string");
            continue;
        }
        if (const auto normal = Normal(file, pointer, entry.Path())) CheckGallery(*normal, file, pointer, id);
    }
}

void ContentChecker::CheckGallery(const std::string& path, const std::string& referrer,
                                  const std::string& referrerPointer, std::int32_t episodeId) {
    std::string file;
    // A gallery named by two entries is opened once, so its ids are tested only against the
    // episode of the first.
    const auto document = Open(path, referrer, referrerPointer, file);
    if (!document) return;
    CollectionSO gallery;
    ReadRecord(file, *document, gallery);
    const PointerScope scope(*this, gallery);

    if (gallery.Name.empty()) AddUnlessFaulty(file, Pointer(gallery.Name), "the character needs a name");
    GalleryPictures collector;
    engine::AssetWalker<GalleryPictures>(collector).Walk(gallery);
    for (const engine::SpriteRef* picture : collector.pictures) {
        const std::string& pointer = Pointer(*picture);
        if (!picture->IsSet()) {
            // Only a video's tool icon may be left out.
            if (pointer.ends_with("/Tool")) continue;
            AddUnlessFaulty(file, pointer, "expected a picture content path, found an empty string");
            continue;
        }
        if (const auto normal = Normal(file, pointer, picture->path))
            CheckMedia(file, pointer, MediaKind::Picture, *normal);
    }

    const auto known = _unlockIds.find(episodeId);
    // Takes the id by reference because Pointer() needs the member itself; for a copy it would
    // throw.
    auto checkId = [&](const std::int32_t& id) {
        // An id of 0 is accepted as it stands. An episode with no id set was already reported at
        // its list entry, so its gallery's ids are not reported as well.
        if (!_galleryIdsKnown || id == 0 || known == _unlockIds.end() || known->second.contains(id)) return;
        AddUnlessFaulty(file, Pointer(id),
                        "ID " + std::to_string(id) + " unlocks with no area of episode " +
                            std::to_string(episodeId) +
                            ": expected 0, the episode, chapter and area ids written one after another, or " +
                            std::to_string(episodeId) + "99");
    };
    for (const ImageObject& image : gallery.Images) {
        checkId(image.ID);
        for (const float* side : {&image.Size.width, &image.Size.height}) {
            // Written as a negated comparison so that NaN fails too, which a test for 0 or less
            // would let through.
            if (!(*side > 0)) AddUnlessFaulty(file, Pointer(*side), "expected a size above 0 UI units");
        }
    }
    std::vector<const VideoObject*> videos{&gallery.startVideo};
    for (const VideoObject& video : gallery.Videos) videos.push_back(&video);
    videos.push_back(&gallery.episodeVideo);
    for (const VideoObject* video : videos) {
        checkId(video->ID);
        RequireVideo(file, Pointer(video->Path), video->Path, true);
    }
    for (const CellSensetivity& rating : gallery.Sensetivites) {
        // Both ends are allowed: 0 and 5 pass, -1 and 6 are reported.
        if (rating.Value < 0 || rating.Value > kStars)
            AddUnlessFaulty(
                file, Pointer(rating.Value),
                "expected 0 to " + std::to_string(kStars) + " stars, found " + std::to_string(rating.Value));
    }
}

}  // namespace game
