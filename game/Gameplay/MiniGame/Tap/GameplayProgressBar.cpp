/*
 * Keeps the fill level in the bar image itself, so Value and SetValue are the one route to it and
 * no second copy can drift. Start empties the bar and picks the tap or drag look from the stored
 * area; afterwards Update drains, LateUpdate moves the marker to the drained level, and Fill or
 * FillByDrag raise it through Step. Reaching full raises the finish event, which the games
 * subscribe to.
 */
#include "game/Gameplay/MiniGame/Tap/GameplayProgressBar.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/text/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Gameplay/MiniGame/Tap/SimpleTapGameplay.h"
#include "game/UI/AuthoredLink.h"

namespace game {

// "1,2,3" gives 123, and parts after the third are ignored. "1,2" gives none because the third
// part is missing, whereas an empty part such as in "1,,3" adds no digits and gives 13.
std::optional<std::int32_t> GameplayProgressBar::AreaCode(std::string_view playedId) {
    std::string digits;
    std::size_t start = 0;
    for (int part = 0; part < 3; ++part) {
        if (start > playedId.size()) return std::nullopt;
        const std::size_t comma = playedId.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? playedId.size() : comma;
        digits += playedId.substr(start, end - start);
        // One past the end marks that no part is left. A trailing comma gives exactly the size
        // instead, which still counts as an empty part.
        start = comma == std::string_view::npos ? playedId.size() + 1 : comma + 1;
    }
    std::int32_t code = 0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    const auto [stop, error] = std::from_chars(first, last, code);
    // The whole text must be consumed, so "12x" is refused, as is a number too large for 32 bits.
    if (digits.empty() || error != std::errc() || stop != last) return std::nullopt;
    return code;
}

engine::Image& GameplayProgressBar::Bar() const {
    return AuthoredLink(_progressBar, *this, "_progressBar");
}

float GameplayProgressBar::Value() const {
    return Bar().FillAmount();
}

void GameplayProgressBar::SetValue(float value) {
    // The clamp lets callers overshoot: a drain below zero stops at 0 and a step past the top
    // lands on exactly 1, which the tests for empty and full rely on.
    Bar().SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}

void GameplayProgressBar::PlaceMarker(float value) {
    // A value of 0.4 puts the marker at -300 with opacity 0.4. Both marker links are optional.
    if (engine::GameObject* pointer = _pointer.Get())
        pointer->Rect().anchoredPosition.y = -value * MarkerTravel;
    if (engine::CanvasGroup* group = _pointerCanvasGroup.Get()) group->SetAlpha(value);
}

void GameplayProgressBar::Start() {
    SetValue(0);
    PlaceMarker(0);
    engine::PreferenceStore& store = engine().Prefs();
    // A missing key becomes an empty text, which AreaCode refuses, so it takes the same logged
    // path as a malformed value.
    const std::string stored = store.HasKey(PLAYED_ID_EPISODE) ? store.GetString(PLAYED_ID_EPISODE) : "";
    const std::optional<std::int32_t> code = AreaCode(stored);
    if (!code) {
        engine().GetLog().Error("GameplayProgressBar on '" + gameObject().Name() +
                                "': " + std::string(PLAYED_ID_EPISODE) + " holds '" + stored +
                                "', not episode,chapter,area ids; the area keeps the authored tap look");
        return;
    }
    const std::vector<std::int32_t>& dragAreas = dragSOEpisodes.Episodes;
    const bool isDrag = std::find(dragAreas.begin(), dragAreas.end(), *code) != dragAreas.end();
    ChangeEpisodeMiniGame(!isDrag);
}

void GameplayProgressBar::ChangeEpisodeMiniGame(bool isTap) {
    const std::size_t index = isTap ? 0 : 1;
    // Checked before the first assignment, so a short array cannot leave the scene half dressed.
    if (progressBars.size() <= index || colors.size() <= index || startText.size() <= index)
        throw std::runtime_error("GameplayProgressBar on '" + gameObject().Name() +
                                 "' needs two entries in progressBars, colors and startText (has " +
                                 std::to_string(progressBars.size()) + ", " + std::to_string(colors.size()) +
                                 ", " + std::to_string(startText.size()) + ")");
    Bar().sprite = progressBars[index];
    AuthoredLink(_faceBorder, *this, "_faceBorder").color = colors[index];
    AuthoredLink(_artBorder, *this, "_artBorder").color = colors[index];
    AuthoredLink(text, *this, "text").SetText(startText[index]);
    if (SimpleTapGameplay* game = tapGameplay.Get()) game->ChangeMode(isTap);
}

void GameplayProgressBar::Update() {
    const float value = Value();
    // Scaling by the frame time makes the drain independent of frame rate: at speed 0.05, a 0.02 s
    // frame takes off 0.001.
    if (value > 0 && value < 1) SetValue(value - _settings.decreaseSpeed * engine().GetTime().deltaTime);
}

void GameplayProgressBar::LateUpdate() {
    const float value = Value();
    if (value > 0 && value < 1) PlaceMarker(value);
}

void GameplayProgressBar::Fill() {
    Step(_settings.fillDelta);
}

void GameplayProgressBar::FillByDrag() {
    Step(_settings.fillDeltaByDrag);
}

void GameplayProgressBar::Step(float delta) {
    // With firstFill 0.2 and a delta of 0.1, a bar at 0.005 goes to 0.3, while one at 0.05 goes to
    // 0.15.
    if (Value() < NearlyEmpty) SetValue(_settings.firstFill);
    SetValue(Value() + delta);
    if (Value() < 1) return;
    SetValue(1);
    // LateUpdate skips a full bar, so the marker has to be put at the top here.
    PlaceMarker(1);
    _onFinish.Invoke();
}

}  // namespace game
