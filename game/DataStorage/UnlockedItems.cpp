/*
 * Keeps the gallery's list free of duplicates by scanning the stored text entry by entry before
 * appending.
 */
#include "game/DataStorage/UnlockedItems.h"

#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace game::UnlockedItems {

void Record(engine::PreferenceStore& store, std::int32_t id) {
    if (id == 0) return;
    const std::string key(Key);
    std::string text = store.HasKey(key) ? store.GetString(key) : std::string();
    const std::string wanted = std::to_string(id);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find(Separator, start);
        if (stop == std::string::npos) stop = text.size();
        // Whole entries are compared, so 12 is still added when the list holds only 123.
        if (std::string_view(text).substr(start, stop - start) == wanted) return;
        start = stop + 1;
    }
    // Without this, adding 7 to a list ending in "5" would store 57.
    if (!text.empty() && text.back() != Separator) text += Separator;
    text += wanted;
    text += Separator;
    store.SetString(key, text);
}

}  // namespace game::UnlockedItems
