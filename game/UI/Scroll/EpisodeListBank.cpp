/*
 * Holds the carousel's items, lends them out through one refilled wrapper and plays the carousel's
 * sound. SetContents sizes the wrapper's strings, GetListContent copies the asked item into it,
 * and Start schedules the unmuting that PlaySound depends on. The fetches share the wrapper, so a
 * reference kept from an earlier fetch shows the item fetched last.
 */
#include "game/UI/Scroll/EpisodeListBank.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"

namespace game {

void EpisodeListBank::SetContents(std::vector<EpisodeItemModel> contents) {
    _contents = std::move(contents);
    // Each string has its own maximum, as the longest title and the longest info may belong to
    // different items.
    std::size_t icon = 0, title = 0, info = 0, video = 0;
    for (const EpisodeItemModel& item : _contents) {
        icon = std::max(icon, item.Icon.path.size());
        title = std::max(title, item.Title.size());
        info = std::max(info, item.EpisodeInfo.size());
        video = std::max(video, item.VideoPath.size());
    }
    _dataWrapper.Icon.path.reserve(icon);
    _dataWrapper.Title.reserve(title);
    _dataWrapper.EpisodeInfo.reserve(info);
    _dataWrapper.VideoPath.reserve(video);
}

int EpisodeListBank::GetListLength() {
    return static_cast<int>(_contents.size());
}

const EpisodeItemModel& EpisodeListBank::GetListContent(int index) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= _contents.size())
        throw std::out_of_range("EpisodeListBank on '" + gameObject().Name() + "': no item " +
                                std::to_string(index) + " among " + std::to_string(_contents.size()));
    const EpisodeItemModel& item = _contents[static_cast<std::size_t>(index)];
    // Assignment reuses the capacity reserved in SetContents.
    _dataWrapper.Icon.path = item.Icon.path;
    _dataWrapper.Title = item.Title;
    _dataWrapper.EpisodeInfo = item.EpisodeInfo;
    _dataWrapper.VideoPath = item.VideoPath;
    _dataWrapper.IsLocked = item.IsLocked;
    _dataWrapper.EpisodeId = item.EpisodeId;
    return _dataWrapper;
}

void EpisodeListBank::PlaySound() {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr || source->Mute() || !source->Clip()) return;
    source->PlayOneShot(source->Clip());
}

void EpisodeListBank::Start() {
    // The link is read when the delay ends, so a source gone by then is skipped.
    engine().StartRoutine(*this, UnmuteDelaySeconds, [this] {
        if (engine::AudioSource* source = audioSource.Get()) source->SetMute(false);
    });
}

}  // namespace game
