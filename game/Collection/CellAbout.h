#pragma once

#include <string>

#include "engine/json/JsonTraits.h"

namespace game {

// One profile line of the gallery: a label and the text beside it.
struct CellAbout {
    std::string Key;
    std::string Value;

    template <class V>
    void Fields(V& v) {
        v("Key", Key, engine::json::Required);
        v("Value", Value, engine::json::Required);
    }
};

}  // namespace game
