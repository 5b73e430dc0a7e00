#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/views/IListBank.h"
#include "engine/widgets/Link.h"
#include "game/UI/Scroll/EpisodeItemModel.h"

namespace game {

// The carousel's items. Every fetch refills one reusable item and returns it, so scrolling allocates
// nothing: the wrapper's strings are sized for the longest item whenever the items are set.
class EpisodeListBank : public engine::Component, public engine::IListBank<EpisodeItemModel> {
public:
    static constexpr float UnmuteDelaySeconds = 0.4f;

    // Authored: muted in the scene until the bank unmutes it on its first frame.
    engine::Link<engine::AudioSource> audioSource;

    // Authored: the items in carousel order.
    void SetContents(std::vector<EpisodeItemModel> contents);
    const std::vector<EpisodeItemModel>& Contents() const { return _contents; }

    int GetListLength() override;
    // Throws std::out_of_range naming the index and the item count.
    const EpisodeItemModel& GetListContent(int index) override;

    // The carousel's sound, once over any still sounding (a quick swipe passes several cards); silent
    // while the source is muted, as it is for the scene's first moments.
    void PlaySound();

protected:
    void Start() override;

private:
    std::vector<EpisodeItemModel> _contents;
    EpisodeItemModel _dataWrapper;
};

}  // namespace game
