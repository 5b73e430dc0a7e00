#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/widgets/Link.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class ChapterView;
struct GirlAreaVideoData;

// One tappable area point of the chapter screen; its id is the area started when it is pressed.
class ChapterPointView : public engine::Component {
public:
    // Authored.
    engine::Link<engine::Button> _btnUse;
    engine::Link<engine::Image> _imgIcon;

    // Anchors the point at anchorPos, a fraction of its parent's rectangle; a completed point's button
    // is disabled.
    void Setup(std::int32_t pointId, engine::Vec2 anchorPos, const GirlAreaVideoData& girlAreaData,
               ChapterView& chapterView, bool pointCompleted);
    void Use();

    std::int32_t Id() const { return _id; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A template links its button after adding the component, so Setup hooks it too.
    void Hook();

    std::int32_t _id = 0;
    ChapterView* _chapterView = nullptr;
    engine::GameObject* _selfRT = nullptr;
    engine::Link<engine::Button> _subscribed;
};

}  // namespace game
