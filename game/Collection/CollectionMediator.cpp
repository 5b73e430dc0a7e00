/*
 * Fills the gallery with one episode's content and switches between its text, image and video
 * tabs. Awake restores the chosen episode id and finds the tab views; Start then builds the
 * content and opens the text tab. ChoseEpisode does the building: it removes the objects of the
 * previous episode, instantiates new ones from templates and records them in four lists, which
 * Clear uses next time. ShowPanel rebuilds before opening, so lock states are worked out anew at
 * each opening.
 */
#include "game/Collection/CollectionMediator.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/views/UiView.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Scrollbar.h"
#include "game/Collection/ButtonS/CollectionImageButton.h"
#include "game/Collection/ButtonS/CollectionVideoButton.h"
#include "game/Collection/ButtonS/DiscriptionCell.h"
#include "game/Collection/ButtonS/SensetivityCellView.h"
#include "game/Collection/EnablerCollectionElements.h"
#include "game/Collection/View/CollectionButtonAnimation.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"

namespace game {

namespace {

// A missing panel yields null, which ShowTab tolerates.
engine::UiView* ViewAbove(const engine::Link<engine::GameObject>& panel) {
    engine::GameObject* object = panel.Get();
    return object ? engine::UiView::FindAbove(*object) : nullptr;
}

}  // namespace

void CollectionMediator::Awake() {
    engine::PreferenceStore& prefs = engine().Prefs();
    // With nothing stored, idCurrent keeps the value it already has.
    if (prefs.HasKey(CURRENT_EPISODE)) idCurrent = prefs.GetInt(CURRENT_EPISODE);
    imagesUiView = ViewAbove(imagesPanel);
    videosUiView = ViewAbove(videoPanel);
    textsUiView = ViewAbove(textPanel);
}

void CollectionMediator::Start() {
    // Has to come before ChoseEpisode, because Locked consults it for each tile.
    collectionElements = gameObject().GetComponent<EnablerCollectionElements>();
    ChoseEpisode(idCurrent);
    ShowText();
}

void CollectionMediator::ChoseEpisode(std::int32_t id) {
    idCurrent = id;
    engine::PreferenceStore& prefs = engine().Prefs();
    prefs.SetInt(CURRENT_EPISODE, id);
    prefs.Flush();
    if (allEpisodes.empty()) throw std::runtime_error("'" + gameObject().Name() + "' has no allEpisodes");
    // Ids count from 1: with four galleries, 1 to 4 map to entries 0 to 3, while 0 or 5 is logged
    // and shows the first.
    if (id < 1 || static_cast<std::size_t>(id) > allEpisodes.size()) {
        engine().GetLog().Error("gallery: no gallery for episode " + std::to_string(id) +
                                "; showing episode 1's");
        idCurrent = 1;
    }
    currentEpisode = allEpisodes[static_cast<std::size_t>(idCurrent - 1)];
    const CollectionSO& episode = *currentEpisode;
    // Removes the earlier tiles so that a repeated call replaces them instead of adding to them.
    Clear();
    AuthoredLink(avatar, *this, "avatar").sprite = episode.Avatar.path;
    AuthoredLink(label, *this, "label").text = episode.Name;
    AuthoredLink(description, *this, "description").text = episode.Descriprion;

    engine::GameObject& images = AuthoredLink(imagesPanel, *this, "imagesPanel");
    for (const ImageObject& item : episode.Images) {
        CollectionImageButton& button = imageTemplate.Instantiate(images);
        // The tile is filled and its lock overlay set at once; the object is then recorded so that
        // Clear can destroy it.
        button.FillItem(item);
        button.CheckLock(Locked(item.ID));
        imagesObjects.push_back(&button.gameObject());
    }
    // The start video is created first, the listed videos next and the episode video last, which
    // sets the order in videoObjects.
    CreateStartOrEndVideo(true);
    engine::GameObject& videos = AuthoredLink(videoPanel, *this, "videoPanel");
    for (const VideoObject& item : episode.Videos) {
        CollectionVideoButton& button = videoTemplate.Instantiate(videos);
        button.FillItem(item);
        button.CheckLock(Locked(item.ID));
        videoObjects.push_back(&button.gameObject());
    }
    CreateStartOrEndVideo(false);
    engine::GameObject& texts = AuthoredLink(textPanel, *this, "textPanel");
    for (const CellAbout& line : episode.FullDescription) {
        DiscriptionCell& cell = discriprionTemplate.Instantiate(texts);
        cell.FillItem(line);
        textsObjects.push_back(&cell.gameObject());
    }
    engine::GameObject& ratings = AuthoredLink(sensetivityPanel, *this, "sensetivityPanel");
    for (const CellSensetivity& rating : episode.Sensetivites) {
        SensetivityCellView& cell = sensetivityTemplate.Instantiate(ratings);
        cell.FillItem(rating);
        sensetivityObjects.push_back(&cell.gameObject());
    }
}

// Adds one of the episode's two special videos as an ordinary tile: startVideo for true,
// episodeVideo for false. Both pass the same lock check as the listed videos.
void CollectionMediator::CreateStartOrEndVideo(bool status) {
    if (!currentEpisode) return;
    const VideoObject& record = status ? currentEpisode->startVideo : currentEpisode->episodeVideo;
    CollectionVideoButton& button = videoTemplate.Instantiate(AuthoredLink(videoPanel, *this, "videoPanel"));
    button.FillItem(record);
    button.CheckLock(Locked(record.ID));
    videoObjects.push_back(&button.gameObject());
}

// True means locked, and CheckID's answer is passed on unchanged.
bool CollectionMediator::Locked(std::int32_t id) const {
    // Without a registry (before the first frame) only never-locked items are open.
    return collectionElements ? collectionElements->CheckID(id) : id != 0;
}

void CollectionMediator::Clear() {
    for (std::vector<engine::GameObject*>* list :
         {&imagesObjects, &videoObjects, &textsObjects, &sensetivityObjects}) {
        for (engine::GameObject* object : *list) engine().Destroy(*object);
        // The lists hold plain pointers, so they are emptied together with the destruction;
        // otherwise the next Clear would pass the same objects to Destroy again.
        list->clear();
    }
}

// The linked manager takes precedence over a search through the engine. The result is a reference,
// so finding neither has to throw.
engine::ViewManager& CollectionMediator::Views() const {
    if (engine::ViewManager* views = viewManager.Get()) return *views;
    if (engine::ViewManager* views = engine::ViewManager::Find(engine())) return *views;
    throw std::runtime_error("'" + gameObject().Name() + "' finds no view manager");
}

void CollectionMediator::ShowPanel() {
    // Runs before ChoseEpisode, which asks for the lock state of each image and video.
    if (collectionElements) collectionElements->LoadLastCell();
    ChoseEpisode(idCurrent);
    Views().Show(Category, ViewName, true);
    // Input to the chapter group is off while the gallery is open; HidePanel turns it back on.
    if (engine::CanvasGroup* chapter = Chapter.Get()) chapter->interactable = false;
    // The ratings panel goes off now and on again after a fixed step, once the new cells are in
    // place.
    AuthoredLink(sensetivityPanel, *this, "sensetivityPanel").SetActive(false);
    engine().StartRoutineAfterFixedStep(*this, [this] { FixSizeFilterBug(); });
}

void CollectionMediator::FixSizeFilterBug() {
    // A layout recomputes its size with the new cells once the panel is active again.
    if (engine::GameObject* panel = sensetivityPanel.Get()) panel->SetActive(true);
}

void CollectionMediator::HidePanel() {
    // The tiles are kept on closing; the next ChoseEpisode replaces them.
    Views().Hide(Category, ViewName, true);
    if (engine::CanvasGroup* chapter = Chapter.Get()) chapter->interactable = true;
}

// Marks the tab button, hides the other two views and then shows the chosen one. The button and
// the hiding are handled even when the chosen view is missing.
void CollectionMediator::ShowTab(int which, engine::UiView* shown, engine::UiView* hiddenA,
                                 engine::UiView* hiddenB) {
    SelectedButton(which);
    if (hiddenA) hiddenA->Hide(true);
    if (hiddenB) hiddenB->Hide(true);
    if (!shown) return;
    shown->Show(true);
    if (auto* scroll = shown->gameObject().GetComponentInChildren<engine::ScrollRect>(true)) {
        // Each switch puts the scrollbar back to 1 instead of keeping the tab's last position. The
        // search starts at the view's object and takes the first ScrollRect it finds.
        if (engine::Scrollbar* bar = scroll->verticalScrollbar.Get()) bar->SetValue(1);
    }
}

void CollectionMediator::ShowText() {
    // The tab numbers 0, 1 and 2 must match the order of the array in SelectedButton: about,
    // images, videos.
    ShowTab(0, textsUiView, imagesUiView, videosUiView);
}

void CollectionMediator::ShowImages() {
    ShowTab(1, imagesUiView, videosUiView, textsUiView);
}

void CollectionMediator::ShowVideos() {
    ShowTab(2, videosUiView, imagesUiView, textsUiView);
}

void CollectionMediator::SelectedButton(int which) {
    CollectionButtonAnimation* tabs[] = {aboutButton.Get(), imageButton.Get(), videoButton.Get()};
    // A number outside the three tabs leaves the buttons as they are.
    if (which < 0 || which > 2) return;
    for (int i = 0; i < 3; ++i) {
        CollectionButtonAnimation* tab = tabs[i];
        // An unlinked button is skipped without shifting the numbers of the others.
        if (!tab) continue;
        if (i == which)
            tab->Selected();
        else
            tab->Unselected();
    }
}

void CollectionMediator::ShowVideo(const std::string& path) {
    // A record without a path makes the click do nothing, as does a missing media screen.
    if (path.empty() || !mediaScreen) return;
    mediaScreen->Show(path, nullptr);
}

void CollectionMediator::ShowImage(const ImageObject& item) {
    if (mediaScreen) mediaScreen->ShowImage(item);
}

void CollectionMediator::ShowFinalVideo() {
    // Plays the current episode's closing video directly, without asking Locked; before an episode
    // is chosen it does nothing.
    if (currentEpisode) ShowVideo(currentEpisode->episodeVideo.Path);
}

}  // namespace game
