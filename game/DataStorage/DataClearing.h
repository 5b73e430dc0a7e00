#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace game {

// Wipes the whole preference store once, on the first run that has it, and marks the store so that
// later runs keep everything. It sits in the start scene so it runs before the progress is loaded.
class DataClearing : public engine::Component {
public:
    static constexpr std::string_view IS_FIRST_START = "IS_FIRST_START_NEW_UPDATE";

protected:
    void Awake() override;
};

}  // namespace game
