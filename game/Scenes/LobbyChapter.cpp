/*
 * Builds the lobby's chapter view: a looping video background, the chapter's title and hint, the
 * area points, the progress strip and the back and settings buttons. Points and strip pieces are
 * not made here; ChapterView and LevelProgress are handed templates for them instead. Children are
 * created in drawing order, from the background up to the cover. The parts argument works both
 * ways: it brings in the player, the layout and the back-key list, which must be set beforehand,
 * and takes away pointers to the panel, the points' view and the strip.
 */
#include <string>

#include "engine/core/Scene.h"
#include "engine/media/StreamingPlayer.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/VideoSurface.h"
#include "engine/views/UiView.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/HorizontalLayoutGroup.h"
#include "game/Common/Animation/ScaleRectTransform.h"
#include "game/Scenes/LobbyLayout.h"
#include "game/Scenes/LobbyScene.h"
#include "game/Scenes/SceneKit.h"
#include "game/UI/Chapter/LevelProgress.h"
#include "game/UI/Chapter/LevelProgressSegment.h"
#include "game/UI/Panels/ChapterPanel.h"
#include "game/UI/Panels/Views/ChapterPointView.h"
#include "game/UI/Panels/Views/ChapterView.h"

namespace game::LobbyScene {

namespace {

constexpr float kStripTop = 1650;
constexpr float kStripHeight = 150;
constexpr float kCapSize = 48;
// Five segments and the two caps take 5 * 150 + 2 * 48 = 846 of the strip's 984 units, before any
// spacing; six would take 996.
constexpr float kSegmentWidth = 150;
constexpr float kSegmentIcon = 80;
constexpr float kLineHeight = 16;
constexpr float kLineBorder = 8;

// A template may be instantiated without a parent; the scene itself then makes the object.
engine::GameObject& Make(engine::Scene& scene, engine::GameObject* parent, const std::string& name) {
    return parent ? parent->CreateChild(name) : scene.CreateObject(name);
}

// The lambda copies style and pulse, so the template does not depend on how long the layout they
// came from lives.
engine::Template<ChapterPointView> PointTemplate(const LobbyPointStyle& style, const LobbyPulse& pulse) {
    return engine::Template<ChapterPointView>(
        "ChapterPoint",
        [style, pulse](engine::Scene& scene, engine::GameObject* parent) -> ChapterPointView& {
            engine::GameObject& point = Make(scene, parent, "ChapterPoint");
            point.Rect().SetSize({style.size, style.size});
            auto& glow = point.AddComponent<engine::Image>();
            glow.sprite = style.glow.path;
            auto& button = point.AddComponent<engine::Button>();
            button.pressedColor = SceneKit::kAccentLight;
            button.disabledColor = engine::Color::White().WithAlpha(0.4f);
            auto& view = point.AddComponent<ChapterPointView>();
            view._btnUse = button;
            engine::GameObject& icon = point.CreateChild("Icon");
            icon.Rect().SetSize({style.iconSize, style.iconSize});
            auto& iconImage = icon.AddComponent<engine::Image>();
            iconImage.fit = engine::ImageFit::Cover;
            // The icon lies over the button; taking no touches itself, it leaves them to the
            // point.
            iconImage.raycastTarget = false;
            view._imgIcon = iconImage;
            // The pulse sits on the point itself, so glow and icon grow together; with z at 1 only
            // width and height change.
            auto& breathe = point.AddComponent<ScaleRectTransform>();
            breathe._maxSize = {pulse._maxSize, pulse._maxSize, 1};
            breathe._duration = pulse._duration;
            return view;
        });
}

// Name and sprite are captured by copy, because the arguments may be temporaries that end with the
// call while the template lives on.
engine::Template<engine::GameObject> Cap(const std::string& name, const std::string& sprite) {
    return engine::Template<engine::GameObject>(
        name, [name, sprite](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
            engine::GameObject& cap = Make(scene, parent, name);
            cap.Rect().SetSize({kCapSize, kCapSize});
            cap.AddComponent<engine::Image>().sprite = sprite;
            return cap;
        });
}

// A segment: the line from the previous piece to its round icon, the icon, and the area's number on it.
engine::Template<LevelProgressSegment> SegmentTemplate(const LobbyStripStyle& style) {
    return engine::Template<LevelProgressSegment>(
        "Segment", [style](engine::Scene& scene, engine::GameObject* parent) -> LevelProgressSegment& {
            engine::GameObject& object = Make(scene, parent, "Segment");
            object.Rect().SetSize({kSegmentWidth, kSegmentIcon});
            auto& segment = object.AddComponent<LevelProgressSegment>();
            const float lineTop = (kSegmentIcon - kLineHeight) / 2;
            // The line runs one border past its gap at each end: x goes from -8 to 78, a width of
            // 150 - 80 + 16 = 86, while the icon starts at 70. Its top, (80 - 16) / 2 = 32,
            // centres it on the icon's height.
            const engine::Rect line{-kLineBorder, lineTop, kSegmentWidth - kSegmentIcon + 2 * kLineBorder,
                                    kLineHeight};
            SceneKit::Picture(object, "Line", style.line.path, line, kLineBorder);
            // The fill lies over the whole line and starts at 0, so a new segment shows an empty
            // line until _lineFG is given an amount.
            engine::Image& fill = SceneKit::Picture(object, "LineFill", style.lineFill.path, line);
            fill.filled = true;
            fill.SetFillAmount(0);
            segment._lineFG = fill;
            // Made after the line and its fill, so the icon is drawn over their last 8 units.
            segment._icon = SceneKit::Picture(object, "Icon", style.normalIcon.path,
                                              {kSegmentWidth - kSegmentIcon, 0, kSegmentIcon, kSegmentIcon});
            segment._normalIcon = style.normalIcon.path;
            segment._markedIcon = style.markedIcon.path;
            segment._label = SceneKit::Label(
                object, "Label", "", {kSegmentWidth - kSegmentIcon, 0, kSegmentIcon, kSegmentIcon}, 34, true);
            return segment;
        });
}

// The panel is a sibling made first, so it lies behind the strip. The pieces get an object of
// their own, which leaves the layout group nothing else to arrange.
LevelProgress& Strip(engine::GameObject& view, const LobbyStripStyle& style) {
    SceneKit::Panel(view, "StripPanel", {48, kStripTop, 984, kStripHeight});
    engine::GameObject& object = SceneKit::Place(view, "Strip", {48, kStripTop, 984, kStripHeight});
    auto& strip = object.AddComponent<LevelProgress>();
    engine::GameObject& pieces = SceneKit::Fill(object, "Pieces");
    auto& row = pieces.AddComponent<engine::HorizontalLayoutGroup>();
    row.childAlignment = engine::ChildAlignment::MiddleCenter;
    strip._container = &pieces;
    strip._startSegmentTemplate = Cap("Start", style.start.path);
    strip._endSegmentTemplate = Cap("End", style.end.path);
    strip._segmentTemplate = SegmentTemplate(style);
    return strip;
}

}  // namespace

void BuildChapter(engine::GameObject& canvas, Parts& parts) {
    engine::GameObject& view = View(canvas, "Chapter");
    auto& panel = view.AddComponent<ChapterPanel>();
    // Relies on View having put a UiView on the object; the back-key entry at the end uses the
    // same link.
    panel._uiView = view.GetComponent<engine::UiView>();

    // The chapter's looping background fills the canvas.
    engine::GameObject& background = SceneKit::Fill(view, "Background");
    auto& surface = background.AddComponent<engine::VideoSurface>();
    surface.scaleMode = engine::VideoScaleMode::Fill;
    surface.color = SceneKit::kNight;
    parts.lobbyPlayer->SetTargetSurface(&surface);

    // Which chapter this is and, for a new player, what to do; under the points, which take the taps.
    panel._lblChapter = SceneKit::PanelLabel(view, "ChapterTitle", "", {300, 80, 480, 84}, 40);
    panel._lblHint = SceneKit::PanelLabel(view, "ChapterHint", "", {270, 196, 540, 76}, 34);

    engine::GameObject& points = SceneKit::Fill(view, "Points");
    engine::GameObject& container = SceneKit::Fill(points, "Container");
    auto& chapterView = points.AddComponent<ChapterView>();
    chapterView._container = &container;
    chapterView._areaItem = PointTemplate(parts.layout->point, parts.layout->pulse);
    panel._chapterView = chapterView;

    panel._levelProgress = Strip(view, parts.layout->strip);
    panel._btnBack = SceneKit::IconButton(view, "BtnChapterBack", "pictures/ui/icon-back.png", {24, 60});
    panel._btnSettings =
        SceneKit::IconButton(view, "BtnChapterSettings", "pictures/ui/icon-settings.png", {936, 60});

    // Over everything until the view is fully shown, so no point is pressed mid-fade.
    engine::GameObject& cover = SceneKit::Fill(view, "Cover");
    // A clear image still takes touches. As the last child it also lies over the back and settings
    // buttons. The panel gets the CanvasGroup of this cover, not one for the whole view.
    cover.AddComponent<engine::Image>().color = engine::Color::Clear();
    panel._canvasGroup = cover.AddComponent<engine::CanvasGroup>();

    parts.chapterPanel = &panel;
    parts.chapterView = &chapterView;
    parts.strip = panel._levelProgress.Get();
    // Pairs the view with its own back button for the back key.
    parts.backKey->entries.push_back({panel._uiView, panel._btnBack, {}});
}

}  // namespace game::LobbyScene
