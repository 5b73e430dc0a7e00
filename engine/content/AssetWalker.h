#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/content/AssetRef.h"
#include "engine/content/SpriteRef.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTraits.h"

namespace engine {

template <class T>
inline constexpr bool IsSharedPointer = false;
template <class T>
inline constexpr bool IsSharedPointer<std::shared_ptr<T>> = true;

// Visits every AssetRef and SpriteRef of a record tree (records, vectors, shared records), giving
// the handler each one with its JSON pointer:
//   handler.OnAsset(AssetRef<U>&, const std::string& pointer)
//   handler.OnSprite(SpriteRef&, const std::string& pointer)
template <class Handler>
class AssetWalker {
public:
    explicit AssetWalker(Handler& handler) : _handler(handler) {}

    template <class T>
    void Walk(T& value) {
        Visit(value);
    }

    // Called by a record's Fields.
    template <class M>
    void operator()(std::string_view name, M& member) {
        Member(name, member);
    }

    template <class M>
    void operator()(std::string_view name, M& member, json::RequiredTag) {
        Member(name, member);
    }

private:
    template <class M>
    void Member(std::string_view name, M& member) {
        const std::size_t length = _pointer.size();
        json::AppendPointerToken(_pointer, name);
        Visit(member);
        _pointer.resize(length);
    }

    template <class T>
    void Visit(T& value) {
        if constexpr (IsAssetRef<T>) {
            _handler.OnAsset(value, _pointer);
        } else if constexpr (std::is_same_v<T, SpriteRef>) {
            _handler.OnSprite(value, _pointer);
        } else if constexpr (IsSharedPointer<T>) {
            if (value != nullptr) Visit(*value);
        } else if constexpr (json::Vector<T>) {
            // Vectors of plain values (std::vector<bool> among them) hold no references.
            if constexpr (std::is_class_v<typename T::value_type>) {
                const std::size_t length = _pointer.size();
                for (std::size_t i = 0; i < value.size(); ++i) {
                    _pointer += '/' + std::to_string(i);
                    Visit(value[i]);
                    _pointer.resize(length);
                }
            }
        } else if constexpr (json::Record<T>) {
            value.Fields(*this);
        }
    }

    Handler& _handler;
    std::string _pointer;
};

}  // namespace engine
