/*
 * Passes content and centring from the list to the linked card. Both calls go through Card, which
 * throws when no card is linked.
 */
#include "game/UI/Scroll/EpisodeListBox.h"

#include "game/UI/AuthoredLink.h"
#include "game/UI/Scroll/EpisodeCardView.h"

namespace game {

EpisodeCardView& EpisodeListBox::Card() const {
    return AuthoredLink(_cardView, *this, "_cardView");
}

void EpisodeListBox::UpdateDisplayContent(const EpisodeItemModel& content) {
    Card().UpdateView(content);
}

void EpisodeListBox::UpdateIconSize(bool isCentered) {
    Card().UpdateIconSize(isCentered);
}

}  // namespace game
