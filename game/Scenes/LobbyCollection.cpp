/*
 * Builds the gallery: a header with the portrait, a bar of three tabs, the tabs' scrolling lists
 * and the wiring between them. CollectionMediator is the hub: the helpers write the widgets they
 * make into its fields, the tab buttons call its Show methods, and its templates describe how
 * tiles and rows are made. It sits on an object kept inactive until those fields are filled. The
 * menu panel and the Chapter view are linked only if they exist by then, so they have to be built
 * first; parts.backKey must be set in any case.
 */
#include <cstddef>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/context/Context.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/views/UiView.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/GridLayoutGroup.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Scrollbar.h"
#include "engine/widgets/VerticalLayoutGroup.h"
#include "engine/widgets/WidgetFactory.h"
#include "game/Collection/ButtonS/ButtonShowCollection.h"
#include "game/Collection/ButtonS/CollectionImageButton.h"
#include "game/Collection/ButtonS/CollectionVideoButton.h"
#include "game/Collection/ButtonS/DiscriptionCell.h"
#include "game/Collection/ButtonS/SensetivityCellView.h"
#include "game/Collection/CollectionList.h"
#include "game/Collection/CollectionMediator.h"
#include "game/Collection/EnablerCollectionElements.h"
#include "game/Collection/ShowFinalVideoButton.h"
#include "game/Collection/View/CollectionButtonAnimation.h"
#include "game/Scenes/LobbyScene.h"
#include "game/Scenes/SceneKit.h"
#include "game/UI/Panels/MainMenuPanel.h"

namespace game::LobbyScene {

namespace {

constexpr float kLeft = 72;
// 1080 - 144 = 936, which keeps the same 72-unit margin on both sides.
constexpr float kWidth = 1080 - 2 * kLeft;
constexpr float kTile = 320;
constexpr float kTileGap = 24;
constexpr float kTabsTop = 528;
constexpr float kTabsHeight = 112;
constexpr float kListTop = 688;
// 1192 units, from 688 down to a 40-unit margin above the canvas's lower edge.
constexpr float kListHeight = 1920 - kListTop - 40;
constexpr float kScrollbar = 12;
constexpr float kRow = 88;
constexpr float kRowPadding = 24;
constexpr float kRowWidth = kWidth - 2 * kRowPadding;
constexpr float kStar = 60;
constexpr float kStarStep = 72;
constexpr int kStars = 5;
// The locked tint: a tile under it reads as the picture times #6E6878.
constexpr engine::Color kLockShade{0.05f, 0.03f, 0.08f, 0.58f};

engine::GameObject& Make(engine::Scene& scene, engine::GameObject* parent, const std::string& name) {
    return parent ? parent->CreateChild(name) : scene.CreateObject(name);
}

// Copies are named by their place in the tab, from 0; the last build's copies are on their way out.
std::string IndexedName(const engine::GameObject* parent, const std::string& prefix) {
    // Destroyed children can still be in the parent's list, so they are skipped: with two
    // destroyed tiles and one live one the next name is "Photo_1". Live children count whatever
    // their prefix, and without a parent the index is 0.
    std::size_t index = 0;
    if (parent) {
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            index += parent->Child(i).IsDestroyed() ? 0 : 1;
    }
    return prefix + "_" + std::to_string(index);
}

// A picture that is only seen: it takes no touches, so they reach the button it lies on.
engine::Image& Graphic(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                       engine::Rect rect) {
    engine::Image& image = SceneKit::Picture(parent, name, sprite, rect);
    image.raycastTarget = false;
    return image;
}

// A content picture in a frame of its own shape: it covers the frame, cropped about its centre.
engine::Image& Photo(engine::GameObject& parent, const std::string& name, engine::Rect rect) {
    engine::Image& image = Graphic(parent, name, "", rect);
    image.fit = engine::ImageFit::Cover;
    return image;
}

// The dim layer and padlock over a locked tile. It takes the tile's touches: its own button, which does
// nothing, is the nearest one to a finger on it.
engine::GameObject& LockOverlay(engine::GameObject& tile) {
    // Made with Picture rather than Graphic, because this layer has to take touches; the padlock
    // is a Graphic and lets them through to the shade.
    engine::Image& shade =
        SceneKit::Picture(tile, "Lock", "pictures/ui/tile-shade.png", {0, 0, kTile, kTile});
    shade.color = kLockShade;
    auto& swallow = shade.gameObject().AddComponent<engine::Button>();
    // White instead of the accent colour of an open tile, so a press on a locked tile is not
    // answered with a highlight.
    swallow.pressedColor = engine::Color::White();
    Graphic(shade.gameObject(), "Padlock", "pictures/ui/icon-lock.png", {100, 100, 120, 120});
    return shade.gameObject();
}

// A 320-unit tile that is a button, its picture drawn by `picture`, framed with rounded corners.
template <typename T, typename Picture>
T& Tile(engine::Scene& scene, engine::GameObject* parent, const std::string& prefix, Picture picture) {
    // Creation order is drawing order: the tile's own image, the picture, the frame, the lock. The
    // name is worked out before the child exists, so a tile does not count itself. T has to be a
    // component with a blockObject that accepts the overlay.
    engine::GameObject& tile = Make(scene, parent, IndexedName(parent, prefix));
    tile.Rect().SetSize({kTile, kTile});
    tile.AddComponent<engine::Image>().color = SceneKit::kPanel;
    tile.AddComponent<engine::Button>().pressedColor = SceneKit::kAccentLight;
    // Added before the callback runs, because the callback fills in links on this component.
    auto& button = tile.AddComponent<T>();
    picture(tile, button);
    Graphic(tile, "Frame", "pictures/ui/tile-mask.png", {0, 0, kTile, kTile});
    button.blockObject = LockOverlay(tile);
    return button;
}

engine::Template<CollectionImageButton> PhotoTemplate() {
    return {"Photo", [](engine::Scene& scene, engine::GameObject* parent) -> CollectionImageButton& {
                return Tile<CollectionImageButton>(
                    scene, parent, "Photo", [](engine::GameObject& tile, CollectionImageButton& button) {
                        // Runs inside Tile before the frame and the lock are made, so the preview
                        // lies under both.
                        button.previewImage = Photo(tile, "Preview", {0, 0, kTile, kTile});
                    });
            }};
}

engine::Template<CollectionVideoButton> VideoTemplate() {
    return {"Video", [](engine::Scene& scene, engine::GameObject* parent) -> CollectionVideoButton& {
                auto& button = Tile<CollectionVideoButton>(
                    scene, parent, "Video", [](engine::GameObject& tile, CollectionVideoButton& video) {
                        // The 9:16 preview, cut to the tile's square about its upper middle.
                        engine::GameObject& clip = SceneKit::Place(tile, "Clip", {0, 0, kTile, kTile});
                        // The mask cuts off what sticks out of the tile. The preview is 320 * 16 /
                        // 9, about 569 units high, and moved up by 100, so its units 100 to 420
                        // show; an exact centring would move it by about 124.
                        clip.AddComponent<engine::RectMask>();
                        video.previewImage = Photo(clip, "Preview", {0, -100, kTile, kTile * 16 / 9});
                    });
                engine::GameObject& tile = button.gameObject();
                // Made after Tile has returned, so it starts out as the last child, above the
                // lock; the next step moves it down.
                button.toolImage = Graphic(tile, "Tool", "", {20, kTile - 20 - 72, 72, 72});
                // Under the lock overlay, which stays the top-most child.
                button.toolImage->gameObject().SetSiblingIndex(tile.ChildCount() - 2);
                return button;
            }};
}

engine::Template<DiscriptionCell> LineTemplate() {
    return {"Line", [](engine::Scene& scene, engine::GameObject* parent) -> DiscriptionCell& {
                engine::GameObject& row = Make(scene, parent, "Line");
                row.Rect().SetSize({kRowWidth, kRow});
                auto& cell = row.AddComponent<DiscriptionCell>();
                // Two fixed columns: 300 units for the key, set to the left, and the other 888 -
                // 300 = 588 for the value, set against the right edge.
                engine::Text& key = SceneKit::Label(row, "Key", "", {0, 0, 300, kRow}, 30);
                key.alignment = engine::TextAlignment::MiddleLeft;
                key.color = SceneKit::kTextDim;
                engine::Text& value = SceneKit::Label(row, "Value", "", {300, 0, kRowWidth - 300, kRow}, 36);
                value.alignment = engine::TextAlignment::MiddleRight;
                cell.key = key;
                cell.value = value;
                return cell;
            }};
}

engine::Template<SensetivityCellView> RatingTemplate() {
    return {"Rating", [](engine::Scene& scene, engine::GameObject* parent) -> SensetivityCellView& {
                engine::GameObject& row = Make(scene, parent, "Rating");
                row.Rect().SetSize({kRowWidth, kRow});
                auto& cell = row.AddComponent<SensetivityCellView>();
                engine::Text& label = SceneKit::Label(row, "Label", "", {0, 0, 400, kRow}, 36);
                label.alignment = engine::TextAlignment::MiddleLeft;
                cell.Discriprion = label;
                // The stars are placed from the right edge: first = 888 - 4 * 72 - 60 = 540, so
                // the last one starts at 828 and ends at 888, the row's full width.
                const float first = kRowWidth - (kStars - 1) * kStarStep - kStar;
                for (int i = 0; i < kStars; ++i) {
                    const engine::Rect at{first + static_cast<float>(i) * kStarStep, (kRow - kStar) / 2,
                                          kStar, kStar};
                    // The dim star stays visible all the time and the gold one is its child, laid
                    // exactly over it. A star is lit by activating the child, with no change to
                    // the dim one.
                    engine::Image& unlit =
                        Graphic(row, "Star" + std::to_string(i), "pictures/ui/icon-star.png", at);
                    unlit.color = SceneKit::kTextDim.WithAlpha(0.45f);
                    engine::Image& lit =
                        Graphic(unlit.gameObject(), "Lit", "pictures/ui/icon-star.png", {0, 0, kStar, kStar});
                    lit.color = SceneKit::kGold;
                    lit.gameObject().SetActive(false);
                    // Only the gold objects are listed, from left to right, so index 0 is the
                    // leftmost star.
                    cell.stars.emplace_back(lit.gameObject());
                }
                return cell;
            }};
}

// A tab's scroll area with its list content. Its bar is not drawn: the list moves under the finger, and
// the bar is there for the tabs to put the list back at its top.
engine::GameObject& ScrollList(engine::GameObject& parent, engine::Rect rect) {
    // Colours are cleared instead of switching objects off, so the bar and its handle stay active
    // and can still move the list. This relies on MakeScrollView giving the view, the bar and the
    // handle an Image each. The content object is returned because the caller's layout group
    // belongs there.
    engine::ScrollRect& scroll = engine::MakeScrollView(parent, "Scroll", rect, kScrollbar);
    scroll.gameObject().GetComponent<engine::Image>()->color = engine::Color::Clear();
    engine::Scrollbar& bar = *scroll.verticalScrollbar.Get();
    bar.gameObject().GetComponent<engine::Image>()->color = engine::Color::Clear();
    bar.handleRect->GetComponent<engine::Image>()->color = engine::Color::Clear();
    return *scroll.content.Get();
}

// The tabs share one rectangle, so no more than one of them may start visible; the callers pass
// true for the About tab alone.
engine::UiView& TabView(engine::GameObject& view, const std::string& name, bool startVisible) {
    engine::GameObject& tab = SceneKit::Place(view, name, {0, kListTop, 1080, kListHeight});
    auto& ui = tab.AddComponent<engine::UiView>();
    ui.startVisible = startVisible;
    return ui;
}

engine::GameObject& Grid(engine::GameObject& tab, engine::Rect rect) {
    engine::GameObject& content = ScrollList(tab, rect);
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {kTile, kTile};
    grid.spacing = {kTileGap, kTileGap};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    // The undrawn bar still takes its 12 units: 1080 - 12 - 3 * 320 - 2 * 24 = 60, which leaves 30
    // on either side of the three columns.
    grid.padding.left = (1080 - kScrollbar - 3 * kTile - 2 * kTileGap) / 2;
    grid.padding.bottom = 48;
    grid.fitContentHeight = true;
    return content;
}

// A panel of rows that grows with them.
engine::GameObject& RowPanel(engine::GameObject& parent, const std::string& name) {
    // One row high at first; the layout group then fits the height to the rows, so three of them
    // come to 3 * 88 + 2 * 16 = 296 before any spacing. The side padding leaves 936 - 48 = 888,
    // the width the row templates use.
    engine::Image& panel = SceneKit::Panel(parent, name, {0, 0, kWidth, kRow});
    auto& rows = panel.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    rows.padding = {kRowPadding, kRowPadding, 16, 16};
    rows.fitContentHeight = true;
    return panel.gameObject();
}

void AboutTab(engine::GameObject& view, CollectionMediator& mediator) {
    engine::GameObject& tab = TabView(view, "AboutTab", true).gameObject();
    engine::GameObject& content = ScrollList(tab, {0, 0, 1080, kListHeight});
    auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
    // The right padding is smaller by the undrawn bar's width, so the panels keep their full
    // width: 1080 - 12 - 72 - 60 = 936.
    column.padding = {kLeft, kLeft - kScrollbar, 0, 48};
    column.spacing = 24;
    column.fitContentHeight = true;
    mediator.textPanel = RowPanel(content, "Profile");
    SceneKit::Label(content, "SensitivityHeader", "Sensitivity", {0, 0, kWidth, 72}, 44, true).alignment =
        engine::TextAlignment::MiddleLeft;
    mediator.sensetivityPanel = RowPanel(content, "Sensitivity");
}

void Tabs(engine::GameObject& view, CollectionMediator& mediator) {
    engine::GameObject& bar =
        SceneKit::Panel(view, "Tabs", {kLeft, kTabsTop, kWidth, kTabsHeight}).gameObject();
    // These four arrays are read with one index: entry i gives a tab's object name, caption,
    // mediator field and mediator method. They have to keep the same order and length, and the
    // loop's count goes with them.
    const char* names[] = {"TabAbout", "TabPhotos", "TabVideos"};
    const char* captions[] = {"About", "Photos", "Videos"};
    engine::Link<CollectionButtonAnimation>* fields[] = {&mediator.aboutButton, &mediator.imageButton,
                                                         &mediator.videoButton};
    void (CollectionMediator::*actions[])() = {&CollectionMediator::ShowText, &CollectionMediator::ShowImages,
                                               &CollectionMediator::ShowVideos};
    // The bar keeps 8 units free at each end: tabs of (936 - 16) / 3, about 306.7 units, start at
    // 8, 314.7 and 621.3.
    const float width = (kWidth - 16) / 3;
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Image& background =
            SceneKit::Picture(bar, names[i], "pictures/ui/tab.png",
                              {8 + static_cast<float>(i) * width, 8, width, kTabsHeight - 16});
        engine::Text& caption = SceneKit::Label(background.gameObject(), "Caption", captions[i],
                                                {0, 0, width, kTabsHeight - 16}, 40, true);
        // The button sits on the background, so the caption drawn over it must not catch the
        // touch.
        caption.raycastTarget = false;
        auto& tab = background.gameObject().AddComponent<CollectionButtonAnimation>();
        tab.bgImage = background;
        tab.text = caption;
        tab.selectedColor = SceneKit::kAccent;
        tab.unselectedColor = engine::Color::Clear();
        auto& button = background.gameObject().AddComponent<engine::Button>();
        button.pressedColor = SceneKit::kAccentLight;
        // The method pointer is copied because the array is local to this call. The mediator is
        // held by reference, so it has to live as long as the button can be pressed.
        button.OnClick().Add([&mediator, action = actions[i]] { (mediator.*action)(); });
        *fields[i] = tab;
    }
}

void Header(engine::GameObject& view, CollectionMediator& mediator) {
    SceneKit::Label(view, "Header", "Gallery", {0, 60, 1080, 120}, 56, true);
    // The portrait under a round frame that hides its corners.
    mediator.avatar = Photo(view, "Avatar", {kLeft + 6, 222, 248, 248});
    // Made after the portrait so as to be drawn over it. The portrait's 248 units sit 6 inside the
    // frame's 260 on each side, hence 72 + 6 across and 216 + 6 down.
    Graphic(view, "AvatarFrame", "pictures/ui/avatar-frame.png", {kLeft, 216, 260, 260});
    // The texts start at 72 + 300 = 372, 40 units right of the frame, and end at the common right
    // margin, 1008.
    engine::Text& name =
        SceneKit::Label(view, "GalleryName", "", {kLeft + 300, 236, kWidth - 300, 80}, 56, true);
    name.alignment = engine::TextAlignment::MiddleLeft;
    engine::Text& description =
        SceneKit::Label(view, "GalleryDescription", "", {kLeft + 300, 330, kWidth - 300, 150}, 36);
    description.alignment = engine::TextAlignment::UpperLeft;
    description.wrap = true;
    description.color = SceneKit::kTextDim;
    mediator.label = name;
    mediator.description = description;
}

// Gives the mediator its episodes and templates, while the other helpers give it widgets. It is
// meant for a new mediator: it appends to allEpisodes, so a second run would list the episodes
// twice.
void Install(CollectionMediator& mediator, engine::Scene& scene) {
    engine::Engine& engine = scene.GetEngine();
    auto& assets = engine::ProjectContext::Of(engine).GetContainer().Resolve<engine::AssetDatabase>();
    // The gallery depends on this asset: the entries are read straight after loading, and their
    // order becomes the mediator's order.
    const std::shared_ptr<CollectionList> list =
        assets.Load<CollectionList>(std::string(CollectionList::File));
    for (const auto& entry : list->allEpisodes) mediator.allEpisodes.push_back(entry.Get());
    mediator.imageTemplate = PhotoTemplate();
    mediator.videoTemplate = VideoTemplate();
    mediator.discriprionTemplate = LineTemplate();
    mediator.sensetivityTemplate = RatingTemplate();
}

}  // namespace

void BuildCollection(engine::GameObject& canvas, Parts& parts) {
    engine::GameObject& view = View(canvas, "Collection");
    view.AddComponent<engine::Image>().color = SceneKit::kNight;

    // The mediator's creation step finds the tab views above its panels, so it waits until they are set.
    engine::GameObject& object = canvas.CreateChild("CollectionMediator");
    // Switched off before the components are added and on again in the last line; any further
    // field of the mediator has to be set in between.
    object.SetActive(false);
    object.AddComponent<EnablerCollectionElements>();
    auto& mediator = object.AddComponent<CollectionMediator>();
    Install(mediator, canvas.GetScene());
    Header(view, mediator);
    Tabs(view, mediator);
    AboutTab(view, mediator);
    mediator.imagesPanel = Grid(TabView(view, "PhotosTab", false).gameObject(), {0, 0, 1080, kListHeight});
    engine::GameObject& videos = TabView(view, "VideosTab", false).gameObject();
    engine::Button& finale =
        SceneKit::TextButton(videos, "BtnFinalVideo", "Watch the finale", {220, 0, 640, 120});
    auto& final = finale.gameObject().AddComponent<ShowFinalVideoButton>();
    // The handler's component sits on the same object as the button, so the reference it holds
    // stays good while the button exists.
    finale.OnClick().Add([&final] { final.ShowFInalVideo(); });
    // The list starts 144 units down, 24 below the 120-unit finale button, and is shortened by as
    // much: 1192 - 144 = 1048.
    mediator.videoPanel = Grid(videos, {0, 144, 1080, kListHeight - 144});

    engine::Button& close =
        SceneKit::IconButton(view, "GalleryClose", "pictures/ui/icon-close.png", {936, 60});
    auto& closer = close.gameObject().AddComponent<ButtonShowCollection>();
    closer.collectionMediator = &mediator;
    // The menu's gallery button gets the same component with isShow left at its default; clearing
    // the flag makes this one the closing button.
    closer.isShow = false;
    // Either the menu panel or its BtnGallery may be absent; the gallery is then built without an
    // opener on the menu.
    if (engine::GameObject* open =
            parts.menuPanel ? parts.menuPanel->gameObject().Find("BtnGallery") : nullptr) {
        auto& opener = open->AddComponent<ButtonShowCollection>();
        opener.collectionMediator = &mediator;
    }
    if (parts.menuPanel) parts.menuPanel->collectionMediator = &mediator;
    // Looked up by name among what the canvas holds so far, so BuildChapter has to run earlier;
    // otherwise mediator.Chapter is left as it was.
    if (engine::GameObject* chapter = canvas.Find("Chapter"))
        mediator.Chapter = chapter->GetComponent<engine::UiView>()->Group();
    parts.collectionMediator = &mediator;
    parts.backKey->entries.push_back({view.GetComponent<engine::UiView>(), close, {}});
    // Panels, templates and links are all in place, so the mediator's postponed creation step may
    // run now.
    object.SetActive(true);
}

}  // namespace game::LobbyScene
