#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTraits.h"

namespace engine::json {

// Writes records straight to compact text, the same text JsonWriter's tree prints, without building
// the tree: a large document (the player's progress) costs one string instead of a node per value.
// Throws the JsonErrors JsonWriter throws, naming the same member.
class JsonTextWriter {
public:
    template <class T>
    std::string Write(const T& value) {
        _text.clear();
        _path.clear();
        WriteValue(value);
        return std::move(_text);
    }

    // Called by a record's Fields. Required only matters when reading.
    template <class M>
    void operator()(std::string_view name, const M& member) {
        if (!_firstMember) _text += ',';
        _firstMember = false;
        AppendQuoted(_text, name);
        _text += ':';
        _path.push_back({name, 0, true});
        WriteValue(member);
        _path.pop_back();
    }

    template <class M, class Tag>
    void operator()(std::string_view name, const M& member, Tag) {
        (*this)(name, member);
    }

private:
    // One step of the path to the value being written: a member's name, or an index in an array.
    struct Step {
        std::string_view name;
        std::size_t index;
        bool member;
    };

    template <class T>
    void WriteValue(const T& value) {
        if constexpr (SharedRecord<T>) {
            if (value == nullptr) throw JsonError(Pointer(), "cannot write a missing record");
            WriteValue(*value);
        } else if constexpr (HasTraits<T>) {
            WriteCustom(value);
        } else if constexpr (std::same_as<T, bool>) {
            _text += value ? "true" : "false";
        } else if constexpr (Integer<T>) {
            AppendInteger(value);
        } else if constexpr (Enum<T>) {
            AppendInteger(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::same_as<T, float>) {
            if (!std::isfinite(value))
                throw JsonError(Pointer(), "cannot write the non-finite number " + FloatToText(value));
            AppendFloat(_text, value);
        } else if constexpr (std::same_as<T, double>) {
            if (!std::isfinite(value)) throw JsonError(Pointer(), "cannot write a non-finite number");
            AppendNumber(_text, value);
        } else if constexpr (std::same_as<T, std::string>) {
            if (!IsValidUtf8(value)) throw JsonError(Pointer(), "cannot write text that is not valid UTF-8");
            AppendQuoted(_text, value);
        } else if constexpr (Vector<T>) {
            WriteArray(value);
        } else if constexpr (Record<T>) {
            WriteRecord(value);
        } else {
            static_assert(detail::AlwaysFalse<T>,
                          "unsupported member type: define engine::json::Traits<T> for it");
        }
    }

    // Custom types are small (a path, a point): their own tree, printed in place.
    template <class T>
    void WriteCustom(const T& value) {
        nlohmann::ordered_json out;
        try {
            Traits<T>::Write(out, value);
        } catch (const JsonError& e) {
            throw JsonError(Pointer() + e.Pointer(), e.Detail());
        } catch (const std::exception& e) {
            throw JsonError(Pointer(), e.what());
        }
        _text += ToCompactText(out);
    }

    template <class T>
    void WriteArray(const T& value) {
        _text += '[';
        _path.push_back({{}, 0, false});
        for (const auto& element : value) {
            if (_path.back().index > 0) _text += ',';
            WriteValue(static_cast<const typename T::value_type&>(element));
            ++_path.back().index;
        }
        _path.pop_back();
        _text += ']';
    }

    template <class T>
    void WriteRecord(const T& value) {
        _text += '{';
        const bool outerFirst = _firstMember;
        _firstMember = true;
        // Fields is declared non-const so one function serves reading and writing; the writer only
        // takes members by const reference.
        const_cast<T&>(value).Fields(*this);
        _firstMember = outerFirst;
        _text += '}';
    }

    template <class I>
    void AppendInteger(I value) {
        char buffer[24];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        (void)error;  // 24 characters hold any 64-bit integer
        _text.append(buffer, end);
    }

    // The JSON pointer of the value being written, made only for an error.
    std::string Pointer() const;

    // A JSON string of valid UTF-8, escaped as the library escapes it.
    static void AppendQuoted(std::string& out, std::string_view text);
    // A finite number as the library prints it ("0.1", "1.0", "1e-07", "3.4e+38").
    static void AppendNumber(std::string& out, double value);
    // A finite float as the number FloatToJson makes of it.
    static void AppendFloat(std::string& out, float value);

    std::string _text;
    std::vector<Step> _path;
    bool _firstMember = true;
};

}  // namespace engine::json
