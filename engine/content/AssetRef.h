#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTraits.h"

namespace engine {

// A reference to an authored JSON asset by its content path. JSON holds only the path; the asset
// itself is bound by AssetDatabase (when it loads the record holding the reference, or through
// ResolveReferences), so every reference to one path shares the database's object. An empty path
// is an unset reference.
template <class T>
class AssetRef {
public:
    using Asset = T;

    AssetRef() = default;
    explicit AssetRef(std::string path) : _path(std::move(path)) {}
    AssetRef(std::string path, std::shared_ptr<T> asset) : _path(std::move(path)), _asset(std::move(asset)) {}

    const std::string& Path() const noexcept { return _path; }
    bool IsSet() const noexcept { return !_path.empty(); }
    bool IsResolved() const noexcept { return _asset != nullptr; }

    // The bound asset; nullptr for an unset reference. Throws std::logic_error naming the path when
    // the reference is set but was never resolved.
    const std::shared_ptr<T>& Get() const {
        if (_asset == nullptr && !_path.empty()) {
            throw std::logic_error("Asset reference '" + _path +
                                   "' was read but never resolved through the asset database");
        }
        return _asset;
    }

    void Bind(std::shared_ptr<T> asset) { _asset = std::move(asset); }

private:
    std::string _path;
    std::shared_ptr<T> _asset;
};

template <class T>
inline constexpr bool IsAssetRef = false;
template <class T>
inline constexpr bool IsAssetRef<AssetRef<T>> = true;

}  // namespace engine

template <class T>
struct engine::json::Traits<engine::AssetRef<T>> {
    static std::string Expected() { return "a content path string"; }
    static void Write(nlohmann::ordered_json& out, const engine::AssetRef<T>& value) { out = value.Path(); }
    static void Read(const nlohmann::ordered_json& in, engine::AssetRef<T>& value) {
        if (!in.is_string())
            throw JsonError("", "expected a content path string, found " + DescribeJsonValue(in));
        std::string path = in.get<std::string>();
        value = engine::AssetRef<T>(std::move(path));
    }
};
