/*
 * Builds an ordered_json tree, choosing at compile time how each C++ type is written. Write hands
 * the value to WriteValue; for a record, that passes the writer itself to Fields, which calls
 * operator() for each member it lists, and this goes back into WriteValue with the member's value.
 * _object is the JSON object now being filled and _pointer the path of the value now being
 * written, so a nested call puts both back before it returns.
 */
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTraits.h"

namespace engine::json {

// Turns records, vectors and plain values into JSON, record members in declaration order.
// Throws JsonError naming the member for values JSON cannot hold (non-finite numbers, text that is
// not UTF-8).
class JsonWriter {
public:
    template <class T>
    nlohmann::ordered_json Write(const T& value) {
        nlohmann::ordered_json out;
        WriteValue(out, value);
        return out;
    }

    // Called by a record's Fields. Required only matters when reading.
    template <class M>
    void operator()(std::string_view name, const M& member) {
        const std::size_t length = _pointer.size();
        AppendPointerToken(_pointer, name);
        // The reference into *_object stays valid during the nested write, because that write adds
        // members only below this one.
        WriteValue((*_object)[std::string(name)], member);
        _pointer.resize(length);
    }

    template <class M, class Tag>
    void operator()(std::string_view name, const M& member, Tag) {
        (*this)(name, member);
    }

private:
    template <class T>
    void WriteValue(nlohmann::ordered_json& out, const T& value) {
        // The order of the branches matters: Traits are tested before the built-in kinds, so a
        // specialisation for an enum or a record replaces its default form.
        if constexpr (SharedRecord<T>) {
            if (value == nullptr) throw JsonError(_pointer, "cannot write a missing record");
            WriteValue(out, *value);
        } else if constexpr (HasTraits<T>) {
            try {
                Traits<T>::Write(out, value);
            } catch (const JsonError& e) {
                // The inner pointer is relative: an error at "/path" within the member "/icon" is
                // reported at "/icon/path".
                throw JsonError(_pointer + e.Pointer(), e.Detail());
            } catch (const std::exception& e) {
                throw JsonError(_pointer, e.what());
            }
        } else if constexpr (std::same_as<T, bool> || Integer<T>) {
            out = value;
        } else if constexpr (Enum<T>) {
            out = static_cast<std::underlying_type_t<T>>(value);
        } else if constexpr (std::same_as<T, float>) {
            if (!std::isfinite(value))
                throw JsonError(_pointer, "cannot write the non-finite number " + FloatToText(value));
            out = FloatToJson(value);
        } else if constexpr (std::same_as<T, double>) {
            if (!std::isfinite(value)) throw JsonError(_pointer, "cannot write a non-finite number");
            out = value;
        } else if constexpr (std::same_as<T, std::string>) {
            if (!IsValidUtf8(value)) throw JsonError(_pointer, "cannot write text that is not valid UTF-8");
            out = value;
        } else if constexpr (Vector<T>) {
            // Set before the loop so that an empty vector gives [] and not null.
            out = nlohmann::ordered_json::array();
            const std::size_t length = _pointer.size();
            std::size_t index = 0;
            for (const auto& element : value) {
                _pointer += '/' + std::to_string(index++);
                nlohmann::ordered_json item;
                // The elements of a std::vector<bool> may be proxy objects; the cast makes T
                // deduce as bool.
                WriteValue(item, static_cast<const typename T::value_type&>(element));
                out.push_back(std::move(item));
                _pointer.resize(length);
            }
        } else if constexpr (Record<T>) {
            out = nlohmann::ordered_json::object();
            // Once a nested record is written, the outer record's next member must go into the
            // outer object again.
            nlohmann::ordered_json* outer = _object;
            _object = &out;
            // Fields is declared non-const so one function serves reading and writing; the writer
            // only takes members by const reference.
            const_cast<T&>(value).Fields(*this);
            _object = outer;
        } else {
            static_assert(detail::AlwaysFalse<T>,
                          "unsupported member type: define engine::json::Traits<T> for it");
        }
    }

    nlohmann::ordered_json* _object = nullptr;
    std::string _pointer;
};

}  // namespace engine::json
