#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"
#include "engine/json/JsonProblem.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTraits.h"

namespace engine::json {

// Reads records, vectors and plain values from JSON. In Throw mode the first problem throws a
// JsonError; in Collect mode every problem is kept in Problems() and reading goes on, the faulty
// member keeping the value it had. Unknown members are ignored.
class JsonReader {
public:
    enum class Mode { Throw, Collect };

    explicit JsonReader(Mode mode = Mode::Throw) : _mode(mode) {}

    template <class T>
    void Read(const nlohmann::ordered_json& in, T& out) {
        ReadValue(in, out);
    }

    const std::vector<JsonProblem>& Problems() const noexcept { return _problems; }

    // Called by a record's Fields.
    template <class M>
    void operator()(std::string_view name, M& member) {
        ReadMember(name, member, false);
    }

    template <class M>
    void operator()(std::string_view name, M& member, RequiredTag) {
        ReadMember(name, member, true);
    }

private:
    // Records the problem at the current member, or throws in Throw mode.
    void Problem(const std::string& relativePointer, std::string message);

    void Mismatch(const std::string& expected, const nlohmann::ordered_json& found) {
        Problem("", "expected " + expected + ", found " + DescribeJsonValue(found));
    }

    template <class M>
    void ReadMember(std::string_view name, M& member, bool required) {
        const std::size_t length = _pointer.size();
        AppendPointerToken(_pointer, name);
        const auto found = _object->find(name);
        if (found != _object->end()) {
            ReadValue(*found, member);
        } else if (required) {
            Problem("", "missing required member, expected " + ExpectedText<M>());
        }
        _pointer.resize(length);
    }

    template <class T>
    static bool ReadInteger(const nlohmann::ordered_json& in, T& out) {
        if (in.is_number_unsigned()) {
            const auto value = in.get<std::uint64_t>();
            if (!std::in_range<T>(value)) return false;
            out = static_cast<T>(value);
            return true;
        }
        if (in.is_number_integer()) {
            const auto value = in.get<std::int64_t>();
            if (!std::in_range<T>(value)) return false;
            out = static_cast<T>(value);
            return true;
        }
        if (in.is_number_float()) {
            // 3.0 is an integer written as a fraction; 3.5 is not.
            const double value = in.get<double>();
            const bool fits = std::isfinite(value) && std::trunc(value) == value &&
                              value >= static_cast<double>(std::numeric_limits<T>::min()) &&
                              value < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
            if (!fits) return false;
            out = static_cast<T>(value);
            return true;
        }
        return false;
    }

    template <class T>
    void ReadValue(const nlohmann::ordered_json& in, T& out) {
        if constexpr (HasTraits<T>) {
            try {
                Traits<T>::Read(in, out);
            } catch (const JsonError& e) {
                Problem(e.Pointer(), e.Detail());
            } catch (const std::exception& e) {
                Problem("", e.what());
            }
        } else if constexpr (std::same_as<T, bool>) {
            if (!in.is_boolean()) return Mismatch(ExpectedText<T>(), in);
            out = in.get<bool>();
        } else if constexpr (Integer<T>) {
            if (!ReadInteger(in, out)) return Mismatch(ExpectedText<T>(), in);
        } else if constexpr (Enum<T>) {
            std::underlying_type_t<T> value{};
            if (!ReadInteger(in, value)) return Mismatch(ExpectedText<T>(), in);
            out = static_cast<T>(value);
        } else if constexpr (std::same_as<T, float>) {
            if (!in.is_number()) return Mismatch(ExpectedText<T>(), in);
            // Anything below FLT_MAX plus half its last place rounds to a finite float; the
            // shortest text of FLT_MAX, 3.4028235e38, lies just above FLT_MAX itself.
            constexpr double limit = 0x1p128 - 0x1p103;
            const double value = in.get<double>();
            if (!(std::abs(value) < limit)) return Mismatch(ExpectedText<T>(), in);
            out = static_cast<float>(value);
        } else if constexpr (std::same_as<T, double>) {
            if (!in.is_number()) return Mismatch(ExpectedText<T>(), in);
            out = in.get<double>();
        } else if constexpr (std::same_as<T, std::string>) {
            if (!in.is_string()) return Mismatch(ExpectedText<T>(), in);
            out = in.get_ref<const std::string&>();
        } else if constexpr (Vector<T>) {
            if (!in.is_array()) return Mismatch(ExpectedText<T>(), in);
            T values(in.size());
            const std::size_t length = _pointer.size();
            for (std::size_t i = 0; i < in.size(); ++i) {
                _pointer += '/' + std::to_string(i);
                // A local element also serves std::vector<bool>, whose elements are proxies.
                typename T::value_type element{};
                ReadValue(in[i], element);
                values[i] = std::move(element);
                _pointer.resize(length);
            }
            out = std::move(values);
        } else if constexpr (Record<T>) {
            if (!in.is_object()) return Mismatch(ExpectedText<T>(), in);
            const nlohmann::ordered_json* outer = _object;
            _object = &in;
            out.Fields(*this);
            _object = outer;
        } else {
            static_assert(detail::AlwaysFalse<T>,
                          "unsupported member type: define engine::json::Traits<T> for it");
        }
    }

    Mode _mode;
    const nlohmann::ordered_json* _object = nullptr;
    std::string _pointer;
    std::vector<JsonProblem> _problems;
};

}  // namespace engine::json
