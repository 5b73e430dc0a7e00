#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/content/AssetRef.h"
#include "engine/content/AssetWalker.h"
#include "engine/content/SharedRecordTraits.h"
#include "engine/content/SpriteRef.h"
#include "engine/json/Json.h"

namespace engine {

// Writes a record straight to compact JSON text, the same text json::ToJsonText gives, without
// building a JSON tree first; large saved documents are written every save. Shared records,
// AssetRef and SpriteRef are written natively, other Traits types through their Traits. A value
// JSON cannot hold is reported by json::ToJsonText's own error (JsonError naming the member).
class RecordTextWriter {
public:
    template <class T>
    static std::string Write(const T& value) {
        if (auto text = TryWrite(value)) return std::move(*text);
        return json::ToJsonText(value);
    }

    // The fast path alone: nothing for a value it leaves to json::ToJsonText.
    template <class T>
    static std::optional<std::string> TryWrite(const T& value) {
        RecordTextWriter writer;
        if (!writer.Value(value)) return std::nullopt;
        return std::move(writer._out);
    }

    // Called by a record's Fields.
    template <class M>
    void operator()(std::string_view name, const M& member) {
        if (_failed) return;
        if (!_firstMember) _out += ',';
        _firstMember = false;
        AppendString(name);
        _out += ':';
        if (!Value(member)) _failed = true;
    }

    template <class M>
    void operator()(std::string_view name, const M& member, json::RequiredTag) {
        (*this)(name, member);
    }

private:
    RecordTextWriter() { _out.reserve(4096); }

    // JSON string with nlohmann's escapes; false for text that is not UTF-8.
    bool AppendString(std::string_view text);
    // The double as nlohmann prints it; false for a non-finite value.
    bool AppendDouble(double value);

    template <class T>
    void AppendInteger(T value) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        _out.append(buffer, result.ptr);
    }

    // False when the value cannot be written here; the caller then lets json::ToJsonText report it.
    template <class T>
    bool Value(const T& value) {
        if constexpr (IsAssetRef<T>) {
            return AppendString(value.Path());
        } else if constexpr (std::is_same_v<T, SpriteRef>) {
            return AppendString(value.path);
        } else if constexpr (IsSharedPointer<T> && json::HasTraits<T>) {
            if constexpr (std::is_base_of_v<SharedRecordTraits<typename T::element_type>, json::Traits<T>>) {
                return value != nullptr && Value(*value);
            } else {
                return ViaTraits(value);
            }
        } else if constexpr (json::HasTraits<T>) {
            return ViaTraits(value);
        } else if constexpr (std::is_same_v<T, bool>) {
            _out += value ? "true" : "false";
            return true;
        } else if constexpr (json::Integer<T>) {
            AppendInteger(value);
            return true;
        } else if constexpr (json::Enum<T>) {
            AppendInteger(static_cast<std::underlying_type_t<T>>(value));
            return true;
        } else if constexpr (std::is_same_v<T, float>) {
            return std::isfinite(value) && AppendDouble(json::FloatToJson(value).template get<double>());
        } else if constexpr (std::is_same_v<T, double>) {
            return AppendDouble(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return AppendString(value);
        } else if constexpr (json::Vector<T>) {
            _out += '[';
            bool first = true;
            for (const auto& element : value) {
                if (!first) _out += ',';
                first = false;
                if (!Value(static_cast<const typename T::value_type&>(element))) return false;
            }
            _out += ']';
            return true;
        } else if constexpr (json::Record<T>) {
            _out += '{';
            const bool outerFirst = _firstMember;
            _firstMember = true;
            // Fields is non-const so one function serves reading and writing; members are only read.
            const_cast<T&>(value).Fields(*this);
            _firstMember = outerFirst;
            _out += '}';
            return !_failed;
        } else {
            static_assert(json::detail::AlwaysFalse<T>,
                          "unsupported member type: define engine::json::Traits<T> for it");
        }
    }

    template <class T>
    bool ViaTraits(const T& value) {
        try {
            nlohmann::ordered_json out;
            json::Traits<T>::Write(out, value);
            _out += json::ToCompactText(out);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    std::string _out;
    bool _firstMember = true;
    bool _failed = false;
};

}  // namespace engine
