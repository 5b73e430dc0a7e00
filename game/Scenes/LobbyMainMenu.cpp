/*
 * Builds the lobby's main menu at fixed canvas positions, with card sizes, colours and the pulse
 * taken from the loaded layout. BuildMainMenu creates the view and its panel, Carousel puts the
 * list, bank and selector on one object, and Card and StyleCard fill the boxes. Widgets are wired
 * straight into the panel and card members, and parts records the panel and the swipe sound.
 * parts.layout must be set first, because both the carousel and the pulse read it.
 */
#include <stdexcept>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/views/CircularScrollList.h"
#include "engine/views/ViewManager.h"
#include "engine/widgets/Button.h"
#include "game/Common/Animation/ScaleRectTransform.h"
#include "game/Scenes/LobbyLayout.h"
#include "game/Scenes/LobbyScene.h"
#include "game/Scenes/SceneKit.h"
#include "game/UI/Mediators/MainMenuMediator.h"
#include "game/UI/Panels/MainMenuPanel.h"
#include "game/UI/Scroll/EpisodeCardView.h"
#include "game/UI/Scroll/EpisodeListBank.h"
#include "game/UI/Scroll/EpisodeListBox.h"
#include "game/UI/Scroll/EpisodeSelectorView.h"

namespace game::LobbyScene {

namespace {

// The carousel's boxes: the centred one and one each side, recycled as the list turns.
constexpr int kBoxes = 3;
constexpr float kCarouselTop = 520;

// Parses one card colour or throws. The member name serves only the message, as in
// "/card/normalColor", so it must match the key in LobbyCardStyle::Fields.
engine::Color Colour(const std::string& text, const char* member) {
    if (auto colour = ParseColour(text)) return *colour;
    throw std::runtime_error(std::string(LobbyLayout::File) + ": /card/" + member +
                             ": expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
}

void StyleCard(EpisodeCardView& view, const LobbyCardStyle& style) {
    view._centeredSize = {style.centeredSize, style.centeredSize};
    view._normalSize = {style.normalSize, style.normalSize};
    view._normalColor = Colour(style.normalColor, "normalColor");
    view._lockedGirlColor = Colour(style.lockedPictureColor, "lockedPictureColor");
    view._lockedBGColor = Colour(style.lockedBackgroundColor, "lockedBackgroundColor");
    view._normalNameColor = Colour(style.normalNameColor, "normalNameColor");
    view._lockedNameColor = Colour(style.lockedNameColor, "lockedNameColor");
    view._normalInfoColor = Colour(style.normalInfoColor, "normalInfoColor");
    view._lockedInfoColor = Colour(style.lockedInfoColor, "lockedInfoColor");
}

// Builds one card inside a box and returns its view for the box to hold. Positions follow from the
// style: the default width 600 and centred size 530 leave a margin of 35, used at the sides and
// above the picture.
EpisodeCardView& Card(engine::GameObject& box, const LobbyCardStyle& style) {
    engine::GameObject& card = SceneKit::Fill(box, "Card");
    auto& view = card.AddComponent<EpisodeCardView>();
    auto& background = card.AddComponent<engine::Image>();
    background.sprite = style.background.path;
    background.border = {SceneKit::kPanelBorder, SceneKit::kPanelBorder, SceneKit::kPanelBorder,
                         SceneKit::kPanelBorder};
    view._imgBG = background;

    // The picture grows about its centre, near the top of the card.
    const float margin = (style.width - style.centeredSize) / 2;
    engine::GameObject& picture = card.CreateChild("Picture");
    // Anchored at the middle of the card's top edge. With the defaults the centre lies 35 + 265 =
    // 300 down, so a picture grown to 530 runs from 35 to 565.
    picture.Rect().anchorMin = picture.Rect().anchorMax = {0.5f, 0};
    picture.Rect().anchoredPosition = {0, margin + style.centeredSize / 2};
    picture.Rect().SetSize({style.normalSize, style.normalSize});
    auto& image = picture.AddComponent<engine::Image>();
    image.fit = style.pictureFit;
    image.raycastTarget = false;
    view._imgGirl = image;
    view._girlRT = picture;

    // Text starts below the picture at its centred size, so the grown picture doesn't cover it: 35
    // + 530 + 24 = 589 for the name and 653 for the info.
    const float textTop = margin + style.centeredSize + 24;
    engine::Text& name = SceneKit::Label(card, "Name", "", {0, textTop, style.width, 64}, 44, true);
    engine::Text& info = SceneKit::Label(card, "Info", "", {24, textTop + 64, style.width - 48, 80}, 30);
    name.raycastTarget = info.raycastTarget = false;
    view._lblName = name;
    view._lblEpisodeInfo = info;

    // The preview control sits on the picture's lower right corner while the card is centred.
    const float corner = margin + style.centeredSize - 120 - 12;
    // The button is 120 square and placed by its top left corner, so 35 + 530 - 120 - 12 = 433
    // puts its far edges at 553, which is 12 inside the picture's edges at 565.
    engine::Button& play =
        SceneKit::IconButton(card, "BtnPreview", "pictures/ui/icon-play.png", {corner, corner});
    play.OnClick().Add([&view] { view.PlayMedia(); });
    // Starts hidden and joins the view's list of objects that appear when the card is centred.
    play.gameObject().SetActive(false);
    view._showOnCentered.emplace_back(play.gameObject());
    StyleCard(view, style);
    return view;
}

// Lays out the swipe area and fills it from the layout. The number of boxes is fixed, however many
// items there are: each box gets its card up front, and the bank supplies the contents.
void Carousel(engine::GameObject& menu, MainMenuPanel& panel, Parts& parts) {
    const LobbyLayout& layout = *parts.layout;
    const LobbyCardStyle& style = layout.card;
    engine::GameObject& carousel = SceneKit::Place(menu, "Carousel", {0, kCarouselTop, 1080, style.height});
    carousel.AddComponent<engine::Image>().color = engine::Color::Clear();  // takes the swipes
    auto& list = carousel.AddComponent<engine::CircularScrollList>();
    engine::GameObject& boxes = SceneKit::Fill(carousel, "Boxes");
    list.boxContainer = &boxes;
    list.boxSpacing = style.spacing;
    for (int i = 0; i < kBoxes; ++i) {
        engine::GameObject& box = boxes.CreateChild("Box" + std::to_string(i));
        box.Rect().SetSize({style.width, style.height});
        box.AddComponent<EpisodeListBox>()._cardView = Card(box, style);
    }
    auto& bank = carousel.AddComponent<EpisodeListBank>();
    auto& sound = carousel.AddComponent<engine::AudioSource>();
    if (!layout.swipeSound.empty()) sound.SetClip(layout.swipeSound);
    // Muted from the start; parts carries the pointer on to the rest of the scene's build.
    sound.SetMute(true);
    bank.audioSource = &sound;
    parts.swipeSound = &sound;
    // Filled before the list gets it, so the list is never handed a bank without the layout's
    // items.
    bank.SetContents(layout.items);
    list.SetBank<EpisodeItemModel>(bank);
    auto& selector = carousel.AddComponent<EpisodeSelectorView>();
    selector._list = &list;
    selector._boxesContainer = &boxes;
    panel.episodeSelectorView = &selector;
}

}  // namespace

void BuildMainMenu(engine::GameObject& canvas, Parts& parts) {
    engine::GameObject& menu = View(canvas, "MainMenu");
    menu.AddComponent<engine::Image>().color = SceneKit::kNight;
    auto& panel = menu.AddComponent<MainMenuPanel>();
    engine::Text& info = SceneKit::Label(menu, "TitleInfo", "", {0, 180, 1080, 50}, 30);
    info.color = SceneKit::kTextDim;
    panel._lblTitleInfo = info;
    panel._lblTitle = SceneKit::Label(menu, "Title", "", {0, 230, 1080, 100}, 72, true);
    Carousel(menu, panel, parts);

    engine::Button& play = SceneKit::TextButton(menu, "BtnEpisode", "Play", {220, 1420, 640, 120});
    auto& pulse = play.gameObject().AddComponent<ScaleRectTransform>();
    // Width and height share one factor, 1.08 by default, and depth stays at 1.
    pulse._maxSize = {parts.layout->pulse._maxSize, parts.layout->pulse._maxSize, 1};
    pulse._duration = parts.layout->pulse._duration;
    // The button was placed by its top left corner, but the pulse should spread from its middle.
    // The pivot therefore moves to the centre and the position follows by half the size: 220 + 320
    // = 540 and 1420 + 60 = 1480. Changing the pivot alone would shift the button.
    play.gameObject().Rect().pivot = {0.5f, 0.5f};
    play.gameObject().Rect().anchoredPosition = {220 + 320, 1420 + 60};
    panel._btnEpisode = play;

    // The lower third: how far the player is in the centred episode.
    SceneKit::Panel(menu, "ProgressPanel", {140, 1620, 800, 190});
    engine::Text& caption =
        SceneKit::Label(menu, "ProgressCaption", "Your progress", {140, 1640, 800, 44}, 30);
    caption.color = SceneKit::kTextDim;
    panel._lblProgress = SceneKit::Label(menu, "Progress", "", {160, 1688, 760, 52}, 36, true);
    SceneKit::Picture(menu, "ProgressTrack", "pictures/ui/slider-track.png", {200, 1756, 680, 24});
    engine::Image& fill =
        SceneKit::Picture(menu, "ProgressFill", "pictures/ui/slider-fill.png", {200, 1756, 680, 24});
    // The fill shares the track's rectangle and is made after it, so it is drawn on top; filling
    // horizontally shows progress without resizing the picture.
    fill.filled = true;
    fill.fillMethod = engine::FillMethod::Horizontal;
    panel._progressFill = fill;
    panel._btnSettings =
        SceneKit::IconButton(menu, "BtnSettings", "pictures/ui/icon-settings.png", {936, 60});

    // The gallery opens from here (its opening button is added with the gallery, LobbyCollection.cpp).
    SceneKit::IconButton(menu, "BtnGallery", "pictures/ui/icon-gallery.png", {24, 60});
    parts.menuPanel = &panel;
}

}  // namespace game::LobbyScene
