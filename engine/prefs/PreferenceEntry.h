#pragma once

#include <string>

namespace engine {

// One stored preference as text, for listings such as `reelplay prefs dump`.
struct PreferenceEntry {
    std::string key;
    std::string type;   // "int", "float" or "string"
    std::string value;  // floats in their shortest form: 0.8f as "0.8"

    bool operator==(const PreferenceEntry&) const = default;
};

}  // namespace engine
