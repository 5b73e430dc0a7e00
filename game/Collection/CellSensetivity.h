#pragma once

#include <cstdint>
#include <string>

#include "engine/json/JsonTraits.h"

namespace game {

// One sensitivity rating: a label and how many stars are lit.
struct CellSensetivity {
    std::string Key;
    std::int32_t Value = 0;

    template <class V>
    void Fields(V& v) {
        v("Key", Key, engine::json::Required);
        v("Value", Value, engine::json::Required);
    }
};

}  // namespace game
