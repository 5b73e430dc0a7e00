#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Link.h"
#include "game/UI/Scroll/EpisodeItemModel.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class VideoPlayerScreen;

// The card drawn in one carousel box: picture, background, title and info line, coloured for a locked
// or an open episode. The centred card's picture grows to _centeredSize, the others shrink to _normalSize.
class EpisodeCardView : public engine::Component {
public:
    static constexpr float GrowSeconds = 0.2f;
    static constexpr float ShrinkSeconds = 0.15f;

    // Authored.
    engine::Link<engine::Image> _imgGirl;
    engine::Link<engine::GameObject> _girlRT;
    engine::Link<engine::Image> _imgBG;
    engine::Link<engine::Text> _lblName;
    engine::Link<engine::Text> _lblEpisodeInfo;
    // Shown only while the card is centred and its item has a preview video.
    std::vector<engine::Link<engine::GameObject>> _showOnCentered;
    engine::Vec2 _centeredSize{530, 530};
    engine::Vec2 _normalSize{330, 330};
    engine::Color _normalNameColor = engine::Color::White();
    engine::Color _lockedNameColor = engine::Color::White();
    engine::Color _normalInfoColor = engine::Color::White();
    engine::Color _lockedInfoColor = engine::Color::White();
    engine::Color _normalColor = engine::Color::White();
    engine::Color _lockedGirlColor = engine::Color::White();
    engine::Color _lockedBGColor = engine::Color::White();

    void Construct(VideoPlayerScreen& mediaScreen);

    // Throws std::runtime_error naming the card when a reference it draws into is missing.
    void UpdateView(const EpisodeItemModel& item);
    void UpdateIconSize(bool isCentered);
    // Opens the preview in the media viewer; nothing without a preview.
    void PlayMedia();

    const std::string& MediaPath() const { return _mediaPath; }

private:
    void ShowOnCentered(bool show);

    VideoPlayerScreen* _mediaScreen = nullptr;
    std::string _mediaPath;
    engine::Tween _sizeTween;
};

}  // namespace game
