/*
 * Merges the stored id text into savedID on creation, then appends the last won id, and writes the
 * list back on each focus change and on destruction. Every save reads the store again first, so
 * ids added there meanwhile survive the overwrite. Nothing here removes an id, so the list only
 * grows while the component lives.
 */
#include "game/Collection/EnablerCollectionElements.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace game {

bool EnablerCollectionElements::CheckID(std::int32_t ID) const {
    // LoadInfo also uses the answer as "not in the list yet", which keeps repeated loads from
    // adding duplicates; since 0 gets false, a stored 0 is not taken in.
    if (ID == 0) return false;
    return std::find(savedID.begin(), savedID.end(), ID) == savedID.end();
}

std::optional<std::int32_t> EnablerCollectionElements::ParseId(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12a" leaves at short of end and
    // is refused; a leading space or plus sign fails too.
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

void EnablerCollectionElements::Awake() {
    LoadInfo();
    LoadLastCell();
}

void EnablerCollectionElements::OnApplicationFocus(bool /*hasFocus*/) {
    SaveInfo();
}

void EnablerCollectionElements::OnDestroy() {
    SaveInfo();
}

void EnablerCollectionElements::LoadInfo() {
    engine::PreferenceStore& prefs = engine().Prefs();
    if (!prefs.HasKey(SAVE_NAME)) return;
    const std::string text = prefs.GetString(SAVE_NAME);
    const char separator = static_cast<char>(GetPlatformSpecificLineEnd());
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t stop = text.find(separator, start);
        if (stop == std::string::npos) stop = text.size();
        const std::string_view piece = std::string_view(text).substr(start, stop - start);
        // Moving past the separator also ends the loop: for 3, line feed, 7, line feed, start goes
        // 0, 2, 4, the empty piece at 4 is skipped, and 5 exceeds the size.
        start = stop + 1;
        if (piece.empty()) continue;
        const std::optional<std::int32_t> id = ParseId(piece);
        if (!id) {
            // Only this piece is lost; the list is saved again without it.
            engine().GetLog().Error("preference " + std::string(SAVE_NAME) + ": skipped \"" +
                                    std::string(piece) + "\", not a decimal 32-bit integer");
            continue;
        }
        if (CheckID(*id)) savedID.push_back(*id);
    }
}

void EnablerCollectionElements::LoadLastCell() {
    engine::PreferenceStore& prefs = engine().Prefs();
    if (!prefs.HasKey(LAST_GAME_INFO)) return;
    const std::string text = prefs.GetString(LAST_GAME_INFO);
    const std::optional<std::int32_t> id = ParseId(text);
    if (!id) {
        engine().GetLog().Error("preference " + std::string(LAST_GAME_INFO) + ": \"" + text +
                                "\" is not a decimal 32-bit integer; no gallery item is unlocked by it");
        return;
    }
    savedID.push_back(*id);
}

void EnablerCollectionElements::SaveInfo() {
    LoadInfo();  // what wins stored since this list was read
    const char separator = static_cast<char>(GetPlatformSpecificLineEnd());
    std::string text;
    for (const std::int32_t id : savedID) {
        text += std::to_string(id);
        text += separator;
    }
    engine::PreferenceStore& prefs = engine().Prefs();
    prefs.SetString(SAVE_NAME, text);
    prefs.Flush();
}

}  // namespace game
