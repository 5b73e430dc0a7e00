#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTraits.h"

namespace engine {

// A picture by its content path; the renderer loads it (Renderer::LoadPicture). JSON holds the
// path as a string. An empty path means no picture.
struct SpriteRef {
    std::string path;

    bool IsSet() const noexcept { return !path.empty(); }
    bool operator==(const SpriteRef&) const = default;
};

}  // namespace engine

template <>
struct engine::json::Traits<engine::SpriteRef> {
    static std::string Expected() { return "a picture content path string"; }
    static void Write(nlohmann::ordered_json& out, const engine::SpriteRef& value) { out = value.path; }
    static void Read(const nlohmann::ordered_json& in, engine::SpriteRef& value) {
        if (!in.is_string())
            throw JsonError("", "expected a picture content path string, found " + DescribeJsonValue(in));
        std::string path = in.get<std::string>();
        value.path = std::move(path);
    }
};
