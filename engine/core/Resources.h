#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/Template.h"

namespace engine {

class GameObject;

// Object templates by resource path ("UI/LoadingScreen"), registered by the game at start-up.
class Resources {
public:
    void Register(const std::string& path, Template<GameObject> objectTemplate) {
        _templates[path] = std::move(objectTemplate);
    }
    bool Has(const std::string& path) const { return _templates.count(path) != 0; }
    // Throws std::runtime_error naming the path when nothing is registered there.
    const Template<GameObject>& Load(const std::string& path) const {
        auto it = _templates.find(path);
        if (it == _templates.end()) throw std::runtime_error("no resource at '" + path + "'");
        return it->second;
    }

private:
    std::map<std::string, Template<GameObject>> _templates;
};

}  // namespace engine
