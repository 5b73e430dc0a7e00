/*
 * Assembles widgets as small object trees: each builder creates the root under the parent, places
 * it, adds its background Image and any child parts, then adds the widget component and links the
 * parts to it. Sizes come from anchors plus sizeDelta, so stretched parts follow their parent
 * while parts with coinciding anchors keep a fixed size. Where a builder calls UpdateVisuals, it
 * does so after linking, because the layout is written to the linked objects.
 */
#include "engine/widgets/WidgetFactory.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

void PlaceTopLeft(GameObject& object, Rect rect) {
    RectTransform& r = object.Rect();
    // With both anchors on one point, sizeDelta is the full size and anchoredPosition the offset
    // of the top-left corner.
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = {rect.x, rect.y};
    r.sizeDelta = {rect.width, rect.height};
}

namespace {

GameObject& Stretched(GameObject& parent, std::string name) {
    GameObject& go = parent.CreateChild(std::move(name));
    go.Rect().StretchToParent();
    return go;
}

Image& AddImage(GameObject& object, Color color, bool raycastTarget = true) {
    Image& image = object.AddComponent<Image>();
    image.color = color;
    image.raycastTarget = raycastTarget;
    return image;
}

}  // namespace

Button& MakeButton(GameObject& parent, std::string name, Rect rect, Color color) {
    GameObject& go = parent.CreateChild(std::move(name));
    PlaceTopLeft(go, rect);
    AddImage(go, color);
    return go.AddComponent<Button>();
}

Toggle& MakeToggle(GameObject& parent, std::string name, Rect rect) {
    GameObject& go = parent.CreateChild(std::move(name));
    PlaceTopLeft(go, rect);
    AddImage(go, widget_colors::kTrack);
    GameObject& check = go.CreateChild("Checkmark");
    // The mark spans the middle 60 percent of the box: 30 units in a box of 50.
    check.Rect().anchorMin = {0.2f, 0.2f};
    check.Rect().anchorMax = {0.8f, 0.8f};
    check.Rect().sizeDelta = {0, 0};
    // Not a raycast target, so a press on the mark goes to the box behind it.
    Image& mark = AddImage(check, widget_colors::kFill, false);
    Toggle& toggle = go.AddComponent<Toggle>();
    toggle.graphic = &mark;
    // The toggle is already off, but this call still disables the graphic at once; SetIsOn(false)
    // would return early and leave it showing until Start.
    toggle.SetIsOnWithoutNotify(false);
    return toggle;
}

Slider& MakeSlider(GameObject& parent, std::string name, Rect rect) {
    GameObject& go = parent.CreateChild(std::move(name));
    PlaceTopLeft(go, rect);
    AddImage(go, widget_colors::kTrack);
    const float handle = rect.height;

    GameObject& area = Stretched(go, "Slide Area");
    // For a 200 by 20 track the area is 180 wide, 10 in from each end.
    area.Rect().sizeDelta = {-handle, 0};

    // The fill reaches back over the inset to the track's left edge and ends under the handle's centre.
    GameObject& fill = area.CreateChild("Fill");
    // UpdateVisuals moves anchorMax.x. With a handle of 20 at 0.5 on a 180-wide area, the fill is
    // 90 + 10 wide and shifted left by 5, so it runs from -10, the track's edge, to 90, the
    // handle's centre.
    fill.Rect().anchorMin = {0, 0.25f};
    fill.Rect().anchorMax = {0, 0.75f};
    fill.Rect().sizeDelta = {handle / 2, 0};
    fill.Rect().anchoredPosition = {-handle / 4, 0};
    AddImage(fill, widget_colors::kFill, false);

    GameObject& knob = area.CreateChild("Handle");
    knob.Rect().anchorMin = {0, 0};
    knob.Rect().anchorMax = {0, 1};
    // The x anchors coincide, so the width is the track's height; the y anchors stretch, which
    // makes the knob square.
    knob.Rect().sizeDelta = {handle, 0};
    Image& knobImage = AddImage(knob, widget_colors::kHandle);

    Slider& slider = go.AddComponent<Slider>();
    slider.fillRect = &fill;
    slider.handleRect = &knob;
    slider.targetGraphic = &knobImage;
    slider.UpdateVisuals();
    return slider;
}

Scrollbar& MakeScrollbar(GameObject& parent, std::string name, Rect rect) {
    GameObject& go = parent.CreateChild(std::move(name));
    PlaceTopLeft(go, rect);
    AddImage(go, widget_colors::kTrack);
    GameObject& area = Stretched(go, "Sliding Area");
    GameObject& handle = area.CreateChild("Handle");
    Image& handleImage = AddImage(handle, widget_colors::kHandle);
    Scrollbar& bar = go.AddComponent<Scrollbar>();
    bar.handleRect = &handle;
    bar.targetGraphic = &handleImage;
    bar.UpdateVisuals();
    return bar;
}

ScrollRect& MakeScrollView(GameObject& parent, std::string name, Rect rect, float scrollbarWidth) {
    GameObject& go = parent.CreateChild(std::move(name));
    PlaceTopLeft(go, rect);
    AddImage(go, widget_colors::kPanel);  // catches drags between the items

    GameObject& viewport = go.CreateChild("Viewport");
    viewport.Rect().anchorMin = {0, 0};
    viewport.Rect().anchorMax = {1, 1};
    viewport.Rect().pivot = {0, 0};
    // The left pivot keeps the left edge in place, so the whole cut falls on the right: 300 wide
    // with a 24 bar leaves 276.
    viewport.Rect().sizeDelta = {-scrollbarWidth, 0};
    viewport.AddComponent<RectMask>();

    GameObject& content = viewport.CreateChild("Content");
    content.Rect().anchorMin = {0, 0};
    // Full width but a fixed height, so the content can grow taller than the viewport.
    content.Rect().anchorMax = {1, 0};
    content.Rect().pivot = {0, 0};
    content.Rect().sizeDelta = {0, rect.height};

    ScrollRect& scroll = go.AddComponent<ScrollRect>();
    scroll.viewport = &viewport;
    scroll.content = &content;
    // A width of 0 gives a view without a scrollbar, its viewport filling the panel. Otherwise the
    // bar starts exactly where the viewport ends, at 276 in the 300-wide case.
    if (scrollbarWidth > 0)
        scroll.verticalScrollbar =
            &MakeScrollbar(go, "Scrollbar", {rect.width - scrollbarWidth, 0, scrollbarWidth, rect.height});
    return scroll;
}

}  // namespace engine
