#include "game/UI/Scroll/EpisodeSelectorView.h"

#include "engine/core/Engine.h"
#include "engine/views/CircularScrollList.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/Scroll/EpisodeListBank.h"
#include "game/UI/Scroll/EpisodeListBox.h"

namespace game {

void EpisodeSelectorView::Start() {
    engine::CircularScrollList& list = AuthoredLink(_list, *this, "_list");
    list.CenteredContentChanged().Add(this, &EpisodeSelectorView::OnCenteredChanged);
    list.MovementEnded().Add(this, &EpisodeSelectorView::GetCentered);
    _hooked = list;
    if (list.GetBank<EpisodeItemModel>().GetListLength() == 0) {
        engine().GetLog().Error("EpisodeSelectorView on '" + gameObject().Name() +
                                "': the carousel has no items to show");
        return;
    }
    Publish(0);
    // The list sets itself up without events: size the cards for the centred one now.
    SizeCards();
}

void EpisodeSelectorView::OnDestroy() {
    if (engine::CircularScrollList* list = _hooked.Get()) {
        list->CenteredContentChanged().Remove(this, &EpisodeSelectorView::OnCenteredChanged);
        list->MovementEnded().Remove(this, &EpisodeSelectorView::GetCentered);
    }
}

void EpisodeSelectorView::Publish(int contentId) {
    engine::CircularScrollList& list = AuthoredLink(_list, *this, "_list");
    _selectedItem = &list.GetBank<EpisodeItemModel>().GetListContent(contentId);
    OnItemChanged.Invoke(*_selectedItem);
}

void EpisodeSelectorView::GetCentered() {
    const int id = AuthoredLink(_list, *this, "_list").GetCenteredContentID();
    // A negative id means there is no centred item to fetch; passing it on would make the bank
    // throw.
    if (id >= 0) Publish(id);
}

void EpisodeSelectorView::SettleOnCentred() {
    engine::CircularScrollList& list = AuthoredLink(_list, *this, "_list");
    const int id = list.GetCenteredContentID();
    // Stopped where it is: the card the player sees in the middle is the one they chose.
    if (list.IsMoving() && id >= 0) list.SnapTo(id, false);
}

void EpisodeSelectorView::OnCenteredChanged(int selectedContentID) {
    // The labels follow the card in the middle at every frame of a movement, not only once it rests.
    if (selectedContentID >= 0 && _selectedItem) {
        Publish(selectedContentID);
        engine::IListBank<EpisodeItemModel>& bank =
            AuthoredLink(_list, *this, "_list").GetBank<EpisodeItemModel>();
        if (auto* episodes = dynamic_cast<EpisodeListBank*>(&bank)) episodes->PlaySound();
    }
    SizeCards();
}

void EpisodeSelectorView::SizeCards() {
    engine::GameObject& container = AuthoredLink(_boxesContainer, *this, "_boxesContainer");
    engine::CircularScrollList* list = _list.Get();
    const engine::GameObject* centred = list ? list->CenteredBox() : nullptr;
    for (std::size_t i = 0; i < container.ChildCount(); ++i) {
        engine::GameObject& child = container.Child(i);
        auto* box = child.GetComponent<EpisodeListBox>();
        if (!box) continue;
        box->UpdateIconSize(centred ? &child == centred : i == 1);
    }
}

}  // namespace game
