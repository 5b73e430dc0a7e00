#pragma once

#include <concepts>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json {

// Customisation point for types the record reader and writer do not know. Define it for one as
//
//   template <> struct engine::json::Traits<AssetRef> {
//       static std::string Expected() { return "a content path string"; }   // optional
//       static void Write(nlohmann::ordered_json& out, const AssetRef& value);
//       static void Read(const nlohmann::ordered_json& in, AssetRef& value);
//   };
//
// Read reports bad input by throwing: a JsonError's pointer is taken as relative to the member
// (so Read may call FromJson on parts of its input), any other exception's message is used as is.
template <class T>
struct Traits;

// Marks a record member that must be present: v("id", id, json::Required).
struct RequiredTag {};
inline constexpr RequiredTag Required{};

template <class T>
concept HasTraits = requires(nlohmann::ordered_json& out, const nlohmann::ordered_json& in, T& value) {
    Traits<T>::Write(out, std::as_const(value));
    Traits<T>::Read(in, value);
};

namespace detail {

// Stands in for the reader and writer when checking whether a type declares Fields.
struct FieldProbe {
    template <class M>
    void operator()(std::string_view, M&) {}
    template <class M>
    void operator()(std::string_view, M&, RequiredTag) {}
};

template <class T>
struct IsSharedPointer : std::false_type {};
template <class T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool AlwaysFalse = false;

// " from 0 to 255" for a range the eye takes in; a wide one in words: ", up to about 2.1 billion
// either side of 0", " from 0 to about 4.3 billion".
inline std::string RangeInWords(long double low, long double high) {
    if (high < 1e6L)
        return " from " + std::to_string(static_cast<long long>(low)) + " to " +
               std::to_string(static_cast<long long>(high));
    const char* unit = high >= 1e18L ? " billion billion" : high >= 1e9L ? " billion" : " million";
    const long double scale = high >= 1e18L ? 1e18L : high >= 1e9L ? 1e9L : 1e6L;
    const long long tenths = static_cast<long long>(high / scale * 10);
    const std::string about =
        "about " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + unit;
    return low < 0 ? ", up to " + about + " either side of 0" : " from 0 to " + about;
}

}  // namespace detail

// A record lists its members by name in declaration order:
//   template <class V> void Fields(V& v) { v("id", id, json::Required); v("title", title); }
template <class T>
concept Record = requires(T& record, detail::FieldProbe& probe) {
    record.Fields(probe);
};

// Integer members: every integer type except bool and the character types.
template <class T>
concept Integer =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

template <class T>
concept Enum = std::is_enum_v<T> && Integer<std::underlying_type_t<T>>;

template <class T>
concept Vector = detail::IsVector<T>::value;

// A record held by std::shared_ptr (records shared between assets and the game's state): read as a
// new object, written as the record it points to.
template <class T>
concept SharedRecord = detail::IsSharedPointer<T>::value && Record<typename T::element_type>;

// What a member of type T must hold, for error messages: "a string", "an integer from 0 to 255".
template <class T>
std::string ExpectedText() {
    if constexpr (HasTraits<T>) {
        if constexpr (requires { Traits<T>::Expected(); }) {
            return std::string(Traits<T>::Expected());
        } else {
            return "a value";
        }
    } else if constexpr (std::same_as<T, bool>) {
        return "a boolean";
    } else if constexpr (Integer<T>) {
        return "an integer" + detail::RangeInWords(static_cast<long double>(std::numeric_limits<T>::min()),
                                                   static_cast<long double>(std::numeric_limits<T>::max()));
    } else if constexpr (Enum<T>) {
        return ExpectedText<std::underlying_type_t<T>>();
    } else if constexpr (std::same_as<T, float>) {
        return "a number, at most about 3.4e38 either side of 0";
    } else if constexpr (std::same_as<T, double>) {
        return "a number";
    } else if constexpr (std::same_as<T, std::string>) {
        return "a string";
    } else if constexpr (Vector<T>) {
        return "an array";
    } else if constexpr (Record<T> || SharedRecord<T>) {
        return "an object";
    } else {
        static_assert(detail::AlwaysFalse<T>,
                      "unsupported member type: define engine::json::Traits<T> for it");
    }
}

}  // namespace engine::json
