#pragma once

#include <string>
#include <type_traits>

#include "engine/content/AssetRef.h"
#include "engine/content/SpriteRef.h"
#include "engine/json/JsonWalker.h"

namespace engine {

// Hands the handler every AssetRef and SpriteRef of a record tree with its JSON pointer:
//   handler.OnAsset(AssetRef<U>&, const std::string& pointer)
//   handler.OnSprite(SpriteRef&, const std::string& pointer)
template <class Handler>
class AssetWalker {
public:
    explicit AssetWalker(Handler& handler) : _handler(handler) {}

    template <class T>
    void Walk(T& value) {
        json::Walk(value, [this](auto& member, const std::string& pointer) {
            using M = std::remove_cvref_t<decltype(member)>;
            if constexpr (IsAssetRef<M>) {
                _handler.OnAsset(member, pointer);
            } else if constexpr (std::is_same_v<M, SpriteRef>) {
                _handler.OnSprite(member, pointer);
            }
        });
    }

private:
    Handler& _handler;
};

}  // namespace engine
