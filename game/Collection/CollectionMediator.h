#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/widgets/Link.h"
#include "game/Collection/CollectionSO.h"
#include "game/Collection/ICollectionMediator.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class UiView;
class ViewManager;
}  // namespace engine

namespace game {

class CollectionButtonAnimation;
class CollectionImageButton;
class CollectionVideoButton;
class DiscriptionCell;
class EnablerCollectionElements;
class SensetivityCellView;
class VideoPlayerScreen;

// The lobby's gallery: rebuilds the item buttons and cells for one episode at a time, opens and closes
// the gallery view, switches its tabs and hands items to the media viewer. The registry of unlocked
// ids sits on the same object. Set the authored fields while the object is inactive: its creation step
// finds the tab views above the panels.
class CollectionMediator : public engine::Component, public ICollectionMediator {
public:
    static constexpr std::string_view CURRENT_EPISODE = "CURRENT_EPISODE";
    static constexpr std::string_view Category = "Lobby";
    static constexpr std::string_view ViewName = "Collection";

    // Authored.
    std::shared_ptr<const CollectionSO> currentEpisode;
    engine::Link<engine::Image> avatar;
    engine::Link<engine::Text> label;
    engine::Link<engine::Text> description;
    engine::Link<engine::GameObject> imagesPanel;
    engine::Link<engine::GameObject> textPanel;
    engine::Link<engine::GameObject> videoPanel;
    engine::Link<engine::GameObject> sensetivityPanel;
    engine::Link<CollectionButtonAnimation> aboutButton;
    engine::Link<CollectionButtonAnimation> imageButton;
    engine::Link<CollectionButtonAnimation> videoButton;
    engine::Template<CollectionImageButton> imageTemplate;
    engine::Template<CollectionVideoButton> videoTemplate;
    engine::Template<DiscriptionCell> discriprionTemplate;
    engine::Template<SensetivityCellView> sensetivityTemplate;
    std::vector<std::shared_ptr<const CollectionSO>> allEpisodes;
    engine::Link<engine::CanvasGroup> Chapter;
    VideoPlayerScreen* mediaScreen = nullptr;
    // Shows and hides the gallery view; none: the scene's first view manager.
    engine::Link<engine::ViewManager> viewManager;

    // What the last build made.
    std::vector<engine::GameObject*> imagesObjects;
    std::vector<engine::GameObject*> videoObjects;
    std::vector<engine::GameObject*> textsObjects;
    std::vector<engine::GameObject*> sensetivityObjects;

    // An id without a gallery logs an error naming it and shows episode 1's.
    void ChoseEpisode(std::int32_t id) override;
    void ShowPanel();
    void HidePanel();
    void ShowText();
    void ShowImages();
    void ShowVideos();
    void ShowVideo(const std::string& path);
    void ShowImage(const ImageObject& item);
    void ShowFinalVideo();
    void CreateStartOrEndVideo(bool status);

    std::int32_t IdCurrent() const { return idCurrent; }
    EnablerCollectionElements* Registry() const { return collectionElements; }

protected:
    void Awake() override;
    void Start() override;

private:
    // The tests' way to the private tab selection, which no public operation passes a bad value to.
    friend struct CollectionMediatorTabs;

    void Clear();
    void SelectedButton(int which);
    void FixSizeFilterBug();
    void ShowTab(int which, engine::UiView* shown, engine::UiView* hiddenA, engine::UiView* hiddenB);
    bool Locked(std::int32_t id) const;
    engine::ViewManager& Views() const;

    EnablerCollectionElements* collectionElements = nullptr;
    engine::UiView* imagesUiView = nullptr;
    engine::UiView* videosUiView = nullptr;
    engine::UiView* textsUiView = nullptr;
    std::int32_t idCurrent = 1;
};

}  // namespace game
