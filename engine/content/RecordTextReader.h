#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/content/AssetRef.h"
#include "engine/content/AssetWalker.h"
#include "engine/content/SharedRecordTraits.h"
#include "engine/content/SpriteRef.h"
#include "engine/json/Json.h"

namespace engine {

// Reads a record straight from JSON text, without building a JSON tree first; large saved
// documents are read at every start. The result is the one json::FromJsonText gives. Text that is
// not plain well-formed input for T (any problem, or a rare form such as 3.0 for an integer) is
// handed to json::FromJsonText, so problems are reported exactly as there (JsonError with the
// JSON pointer of the member at fault); every parser failure comes out as a JsonError.
class RecordTextReader {
public:
    template <class T>
    static T Read(std::string_view text) {
        {
            T out{};
            if (TryRead(text, out)) return out;
        }
        try {
            return json::FromJsonText<T>(text);
        } catch (const json::JsonError&) {
            throw;
        } catch (const nlohmann::ordered_json::exception& e) {
            // Numbers too large for a double come out of the parser as a range error, not a parse error.
            throw json::JsonError("", std::string("unparsable JSON text: ") + e.what());
        }
    }

    // The fast path alone: false, with out partly read, for text it leaves to the reference reader.
    template <class T>
    static bool TryRead(std::string_view text, T& out) {
        RecordTextReader reader(text);
        return reader.Document(out);
    }

    // Called by a record's Fields while one object key is being matched.
    template <class M>
    void operator()(std::string_view name, M& member) {
        Match(name, member, false);
    }

    template <class M>
    void operator()(std::string_view name, M& member, json::RequiredTag) {
        Match(name, member, true);
    }

private:
    // One key of an object, matched against the record's members in declaration order.
    struct KeyMatch {
        std::string_view key;
        bool found = false;  // set from the start for the pass that only gathers required members
        bool ok = true;
        int index = 0;
        int matchedIndex = -1;
        std::uint64_t required = 0;
    };

    // Forms the fast path leaves to the reference reader.
    static constexpr int MaxSkipDepth = 256;
    static constexpr int MaxTrackedMembers = 64;

    explicit RecordTextReader(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

    template <class T>
    bool Document(T& out) {
        SkipSpace();
        if (!Value(out)) return false;
        SkipSpace();
        return _p == _end;
    }

    template <class M>
    void Match(std::string_view name, M& member, bool required) {
        KeyMatch& match = *_match;
        const int index = match.index++;
        if (required && index < MaxTrackedMembers) match.required |= std::uint64_t{1} << index;
        if (match.found || name != match.key) return;
        match.found = true;
        match.matchedIndex = index;
        KeyMatch* outer = _match;
        _match = nullptr;
        match.ok = Value(member);
        _match = outer;
    }

    void SkipSpace() {
        while (_p != _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
    }
    bool Consume(char c) {
        if (_p == _end || *_p != c) return false;
        ++_p;
        return true;
    }
    bool Next(char c) const { return _p != _end && *_p == c; }

    // A JSON string at _p: the view is into the text when it has no escapes, else into storage.
    bool String(std::string_view& view, std::string& storage);
    bool StringSlow(const char* start, std::string_view& view, std::string& storage);
    // A number at _p by JSON's grammar; integral when it has neither fraction nor exponent.
    bool Number(std::string_view& text, bool& integral);
    bool Literal(std::string_view word);
    bool SkipValue(int depth);
    // The number as the reference reader sees it before converting to a float type.
    static bool NumberAsDouble(std::string_view text, bool integral, double& out);

    template <class T>
    bool Integer(T& out) {
        std::string_view text;
        bool integral = false;
        if (!Number(text, integral) || !integral) return false;
        std::int64_t value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc() || !std::in_range<T>(value)) return false;
        out = static_cast<T>(value);
        return true;
    }

    template <class T>
    bool Value(T& out) {
        if constexpr (IsAssetRef<T>) {
            std::string_view view;
            std::string storage;
            if (!Next('"') || !String(view, storage)) return false;
            out = T(std::string(view));
            return true;
        } else if constexpr (std::is_same_v<T, SpriteRef>) {
            std::string_view view;
            std::string storage;
            if (!Next('"') || !String(view, storage)) return false;
            out.path.assign(view);
            return true;
        } else if constexpr (IsSharedPointer<T> && json::HasTraits<T>) {
            using Element = typename T::element_type;
            if constexpr (std::is_base_of_v<SharedRecordTraits<Element>, json::Traits<T>>) {
                auto record = std::make_shared<Element>();
                if (!Value(*record)) return false;
                out = std::move(record);
                return true;
            } else {
                return ViaTraits(out);
            }
        } else if constexpr (json::HasTraits<T>) {
            return ViaTraits(out);
        } else if constexpr (std::is_same_v<T, bool>) {
            const bool value = Next('t');
            if (!Literal(value ? "true" : "false")) return false;
            out = value;
            return true;
        } else if constexpr (json::Integer<T>) {
            return Integer(out);
        } else if constexpr (json::Enum<T>) {
            std::underlying_type_t<T> value{};
            if (!Integer(value)) return false;
            out = static_cast<T>(value);
            return true;
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            std::string_view text;
            bool integral = false;
            double value = 0;
            if (!Number(text, integral) || !NumberAsDouble(text, integral, value)) return false;
            if constexpr (std::is_same_v<T, float>) {
                constexpr double limit = 0x1p128 - 0x1p103;
                if (!(std::abs(value) < limit)) return false;
                out = static_cast<float>(value);
            } else {
                out = value;
            }
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            std::string_view view;
            std::string storage;
            if (!Next('"') || !String(view, storage)) return false;
            out.assign(view);
            return true;
        } else if constexpr (json::Vector<T>) {
            if (!Consume('[')) return false;
            T values;
            SkipSpace();
            if (Consume(']')) {
                out = std::move(values);
                return true;
            }
            for (;;) {
                typename T::value_type element{};
                if (!Value(element)) return false;
                values.push_back(std::move(element));
                SkipSpace();
                if (Consume(']')) break;
                if (!Consume(',')) return false;
                SkipSpace();
            }
            out = std::move(values);
            return true;
        } else if constexpr (json::Record<T>) {
            return Object(out);
        } else {
            static_assert(json::detail::AlwaysFalse<T>,
                          "unsupported member type: define engine::json::Traits<T> for it");
        }
    }

    template <class T>
    bool Object(T& out) {
        if (!Consume('{')) return false;
        SkipSpace();
        std::uint64_t seen = 0;
        if (!Consume('}')) {
            for (;;) {
                std::string_view key;
                std::string keyStorage;
                if (!Next('"') || !String(key, keyStorage)) return false;
                SkipSpace();
                if (!Consume(':')) return false;
                SkipSpace();
                KeyMatch match;
                match.key = key;
                KeyMatch* outer = _match;
                _match = &match;
                out.Fields(*this);
                _match = outer;
                if (match.found) {
                    // A repeated member: the reference reader keeps only the last object, so leave it to it.
                    if (!match.ok || match.matchedIndex >= MaxTrackedMembers) return false;
                    const std::uint64_t bit = std::uint64_t{1} << match.matchedIndex;
                    if ((seen & bit) != 0) return false;
                    seen |= bit;
                } else if (!SkipValue(0)) {
                    return false;
                }
                SkipSpace();
                if (Consume('}')) break;
                if (!Consume(',')) return false;
                SkipSpace();
            }
        }
        KeyMatch requiredOnly;
        requiredOnly.found = true;
        KeyMatch* outer = _match;
        _match = &requiredOnly;
        out.Fields(*this);
        _match = outer;
        return (requiredOnly.required & ~seen) == 0;
    }

    template <class T>
    bool ViaTraits(T& out) {
        const char* begin = _p;
        if (!SkipValue(0)) return false;
        try {
            json::Traits<T>::Read(
                json::ParseJsonText(std::string_view(begin, static_cast<std::size_t>(_p - begin))), out);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    const char* _p;
    const char* _end;
    KeyMatch* _match = nullptr;
};

}  // namespace engine
