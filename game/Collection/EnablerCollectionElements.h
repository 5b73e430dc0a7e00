#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/DataStorage/UnlockedItems.h"

namespace game {

// The unlocked gallery ids, kept in the store as text (each id in decimal followed by a line feed) and
// fed with the last won area or episode. Created and destroyed with the lobby scene. Wins add to the
// stored list while it is alive (UnlockedItems), so saving merges with what the store holds rather than
// writing its own copy over it.
class EnablerCollectionElements : public engine::Component {
public:
    static constexpr std::string_view SAVE_NAME = UnlockedItems::Key;
    static constexpr std::string_view LAST_GAME_INFO = "LAST_GAME_INFO";

    // Authored start of the list; it grows from here.
    std::vector<std::int32_t> savedID;

    // True when the item with this id is locked: false for 0, else true unless the list holds it.
    bool CheckID(std::int32_t ID) const;
    // Appends the last won id as it is, repeats included.
    void LoadLastCell();

    // A whole decimal 32-bit integer; nothing for any other text.
    static std::optional<std::int32_t> ParseId(std::string_view text);

protected:
    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    void LoadInfo();
    void SaveInfo();
    static char16_t GetPlatformSpecificLineEnd() { return static_cast<char16_t>(UnlockedItems::Separator); }
};

}  // namespace game
