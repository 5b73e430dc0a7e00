#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"
#include "engine/widgets/Link.h"
#include "game/UI/Scroll/EpisodeItemModel.h"

namespace engine {
class CircularScrollList;
class GameObject;
}  // namespace engine

namespace game {

// Turns the carousel's events into the published item and the cards' sizes. On its first frame it hooks
// itself to the list's centred-content-changed and movement-ended events and publishes item 0.
//
// The card enlarged is the one in the list's centred box. Our list keeps the centred box as child 1 of
// the container only once a movement has ended; during a drag it reports a new centred item before it
// reorders, so the box is asked of the list, and child position 1 is only the answer while the list is
// not set up yet. The item is published whenever the centred item changes, during movements too, and
// again when a movement ends.
class EpisodeSelectorView : public engine::Component {
public:
    // Raised with the bank's reusable item: it holds the latest fetch, not a snapshot.
    engine::Event<const EpisodeItemModel&> OnItemChanged;

    // Authored.
    engine::Link<engine::CircularScrollList> _list;
    engine::Link<engine::GameObject> _boxesContainer;

    // nullptr before the first publication.
    const EpisodeItemModel* SelectedItem() const { return _selectedItem; }

    void OnCenteredChanged(int selectedContentID);
    void GetCentered();
    // Ends a running movement at once on the item centred now (publishing it); nothing while at rest.
    void SettleOnCentred();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Publish(int contentId);
    void SizeCards();

    const EpisodeItemModel* _selectedItem = nullptr;
    engine::Link<engine::CircularScrollList> _hooked;
};

}  // namespace game
