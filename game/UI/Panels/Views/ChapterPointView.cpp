/*
 * Places one area point on the chapter screen and passes its presses to the ChapterView given in
 * Setup. The button is hooked from Setup or OnEnable, whichever first finds the point active with
 * a button linked, and OnDisable unhooks it.
 */
#include "game/UI/Panels/Views/ChapterPointView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/widgets/Button.h"
#include "game/DataStorage/Episode/GirlAreaVideoData.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/Panels/Views/ChapterView.h"

namespace game {

void ChapterPointView::Setup(std::int32_t pointId, engine::Vec2 anchorPos,
                             const GirlAreaVideoData& girlAreaData, ChapterView& chapterView,
                             bool pointCompleted) {
    _chapterView = &chapterView;
    _id = pointId;
    AuthoredLink(_imgIcon, *this, "_imgIcon").sprite = girlAreaData.icon.path;
    _selfRT = &gameObject();
    // Named for scripts; placed where the art shows the area.
    _selfRT->SetName("ChapterPoint_" + std::to_string(pointId));
    // Equal anchors pin the point to one spot: (0.25, 0.5) is a quarter of the parent's width and
    // half its height.
    _selfRT->Rect().anchorMin = anchorPos;
    _selfRT->Rect().anchorMax = anchorPos;
    if (pointCompleted) AuthoredLink(_btnUse, *this, "_btnUse").interactable = false;
    if (IsActiveAndEnabled()) Hook();
}

void ChapterPointView::OnEnable() {
    Hook();
}

void ChapterPointView::Hook() {
    engine::Button* button = _btnUse.Get();
    // Hooking the same button twice would make one press call Use twice.
    if (!button || _subscribed == button) return;
    if (engine::Button* old = _subscribed.Get()) old->OnClick().Remove(this, &ChapterPointView::Use);
    button->OnClick().Add(this, &ChapterPointView::Use);
    _subscribed = button;
}

void ChapterPointView::OnDisable() {
    if (engine::Button* button = _subscribed.Get()) button->OnClick().Remove(this, &ChapterPointView::Use);
    // Forgotten so that Hook does not take the button for already hooked at the next enable.
    _subscribed.Reset();
}

void ChapterPointView::Use() {
    if (_chapterView) _chapterView->SelectItem(_id);
}

}  // namespace game
