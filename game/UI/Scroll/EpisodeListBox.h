#pragma once

#include "engine/core/Component.h"
#include "engine/views/IListBox.h"
#include "engine/widgets/Link.h"
#include "game/UI/Scroll/EpisodeItemModel.h"

namespace game {

class EpisodeCardView;

// One box of the episode carousel; it hands what it is given to its card.
class EpisodeListBox : public engine::Component, public engine::IListBox<EpisodeItemModel> {
public:
    // Authored.
    engine::Link<EpisodeCardView> _cardView;

    // Throws std::runtime_error naming the box when it has no card.
    void UpdateDisplayContent(const EpisodeItemModel& content) override;
    void UpdateIconSize(bool isCentered);

    EpisodeCardView& Card() const;
};

}  // namespace game
