/*
 * Switches one segment between its two looks and animates the change. Show sets line, icon and
 * label together; Setup calls it at once, Mark only when the fill tween ends, so the number stays
 * until the line is full.
 */
#include "game/UI/Chapter/LevelProgressSegment.h"

#include "engine/text/Text.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/UI/AuthoredLink.h"

namespace game {

void LevelProgressSegment::Setup(int segmentId, bool marked) {
    // Stored from 1 (index 0 becomes 1) before Show, which prints it.
    _segmentId = segmentId + 1;
    Show(marked);
}

void LevelProgressSegment::Show(bool marked) {
    AuthoredLink(_lineFG, *this, "_lineFG").SetFillAmount(marked ? 1.0f : 0.0f);
    AuthoredLink(_icon, *this, "_icon").sprite = marked ? _markedIcon : _normalIcon;
    AuthoredLink(_label, *this, "_label").text = marked ? std::string() : std::to_string(_segmentId);
}

engine::Promise<void> LevelProgressSegment::Mark() {
    engine::Promise<void> promise;
    _fill.Kill();
    _fill = engine::TweenFillAmount(AuthoredLink(_lineFG, *this, "_lineFG"), 1.0f, _fillDuration)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this, promise]() mutable {
                    // Shown marked before resolving, so whoever waits sees the final look.
                    Show(true);
                    promise.Resolve();
                });
    return promise;
}

}  // namespace game
