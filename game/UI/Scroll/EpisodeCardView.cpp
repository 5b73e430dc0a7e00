/*
 * Fills a card from an episode item and resizes its picture as the card enters or leaves the
 * centre. UpdateView copies the texts, picks the locked or open colours and stores the video path.
 * UpdateIconSize and PlayMedia rely on that path, so the content has to be set before them.
 */
#include "game/UI/Scroll/EpisodeCardView.h"

#include "engine/core/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/UI/AuthoredLink.h"
#include "game/UI/ContentShow/VideoPlayerScreen.h"

namespace game {

void EpisodeCardView::Construct(VideoPlayerScreen& mediaScreen) {
    _mediaScreen = &mediaScreen;
}

void EpisodeCardView::UpdateView(const EpisodeItemModel& item) {
    engine::Image& picture = AuthoredLink(_imgGirl, *this, "_imgGirl");
    engine::Image& background = AuthoredLink(_imgBG, *this, "_imgBG");
    engine::Text& name = AuthoredLink(_lblName, *this, "_lblName");
    engine::Text& info = AuthoredLink(_lblEpisodeInfo, *this, "_lblEpisodeInfo");
    picture.sprite = item.Icon.path;
    name.text = item.Title;
    info.text = item.EpisodeInfo;
    // Copied as a string because the item may be the bank's reusable one, which holds another
    // episode after the next fetch.
    _mediaPath = item.VideoPath;
    if (!item.IsLocked) {
        name.color = _normalNameColor;
        info.color = _normalInfoColor;
        picture.color = _normalColor;
        background.color = _normalColor;
    } else {
        name.color = _lockedNameColor;
        info.color = _lockedInfoColor;
        picture.color = _lockedGirlColor;
        background.color = _lockedBGColor;
    }
}

void EpisodeCardView::UpdateIconSize(bool isCentered) {
    engine::GameObject& rect = AuthoredLink(_girlRT, *this, "_girlRT");
    const float width = rect.Rect().Size().x;
    if (isCentered) {
        // The current width decides, so a card already at its target starts no tween. With the
        // default sizes, a 330 wide card grows to 530, and one caught at 400 while shrinking turns
        // round from there.
        if (width < _centeredSize.x) {
            // A shrink still running would fight the grow.
            _sizeTween.Kill();
            _sizeTween = engine::TweenSize(rect, _centeredSize, GrowSeconds);
        }
        if (!_mediaPath.empty()) ShowOnCentered(true);
    } else {
        if (width > _normalSize.x) {
            _sizeTween.Kill();
            _sizeTween = engine::TweenSize(rect, _normalSize, ShrinkSeconds);
        }
        ShowOnCentered(false);
    }
}

void EpisodeCardView::ShowOnCentered(bool show) {
    for (const engine::Link<engine::GameObject>& object : _showOnCentered)
        if (engine::GameObject* target = object.Get()) target->SetActive(show);
}

void EpisodeCardView::PlayMedia() {
    if (_mediaPath.empty()) return;
    // Tested only after the empty path, so a card without a preview needs no viewer.
    if (!_mediaScreen)
        throw std::runtime_error("EpisodeCardView on '" + gameObject().Name() +
                                 "' was given no media viewer");
    _mediaScreen->Show(_mediaPath, {});
}

}  // namespace game
