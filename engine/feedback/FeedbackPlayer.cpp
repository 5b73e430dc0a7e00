/*
 * Runs a player's feedback entries in list order, passing each the same canvas point and cleaned
 * intensity, with every call wrapped by the engine's guard.
 */
#include "engine/feedback/FeedbackPlayer.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

Feedback& FeedbackPlayer::Entry(std::size_t index) const {
    if (index >= _entries.size())
        throw std::out_of_range("feedback player on '" + gameObject().Name() + "' has no entry " +
                                std::to_string(index) + " (it has " + std::to_string(_entries.size()) + ")");
    return *_entries[index];
}

void FeedbackPlayer::Play(Vec2 canvasPosition, float intensity) {
    if (!canPlay) return;
    if (!(intensity > 0)) intensity = 0;  // negative or NaN
    // Counts the play even when the list is empty, every entry is inactive or the intensity became
    // 0.
    ++_playCount;
    // Entries may be added while playing; index so that the loop stays valid.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // The entry lives on the heap, so this pointer survives _entries reallocating if Play adds
        // more.
        Feedback* entry = _entries[i].get();
        if (!entry->active) continue;
        engine().Guarded(*this,
                         "feedback entry " + std::to_string(i) + " (" + std::string(entry->Kind()) + ")",
                         [&] { entry->Play(*this, canvasPosition, intensity); });
    }
}

}  // namespace engine
