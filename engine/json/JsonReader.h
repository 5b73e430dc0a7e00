#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonError.h"
#include "engine/json/JsonProblem.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTraits.h"

namespace engine::json {

// The deepest nesting of objects and arrays a document may have. Nothing the game reads comes
// close; a deeper document is refused before it can exhaust the stack of any code walking it.
inline constexpr std::size_t MaxDepth = 64;

// Members a reader asks for beyond those a record marks json::Required: none. A reader given another
// template (AuthoredRequirements<T>::names, say) also reports those names when they are missing.
template <class T>
struct NoFurtherRequirements {
    static constexpr std::array<std::string_view, 0> names{};
};

// The name of `names` that `name` most likely misspells, if any is close enough.
std::optional<std::string_view> ClosestName(std::string_view name,
                                            const std::vector<std::string_view>& names);

// Reads records, vectors and plain values straight from JSON text, on the library's SAX parser:
// no document tree is built, nesting deeper than MaxDepth is refused, and a member given twice in
// one object is a problem (the first one is kept). Members no record declares are skipped and
// listed in UnknownMembers(). In Throw mode the first problem throws a JsonError; in Collect mode
// every problem is kept in Problems() and reading goes on, the faulty member keeping the value it
// had, until the text itself cannot be parsed any further.
class JsonReader {
public:
    enum class Mode { Throw, Collect };

    explicit JsonReader(Mode mode = Mode::Throw);
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    template <template <class> class Also = NoFurtherRequirements, class T>
    void Read(std::string_view text, T& out) {
        Parse(text, &out, &Value<Also, T>);
    }

    // Reads a tree that is already parsed (through its text).
    template <template <class> class Also = NoFurtherRequirements, class T>
    void ReadTree(const nlohmann::ordered_json& in, T& out) {
        Read<Also>(ToCompactText(in), out);
    }

    const std::vector<JsonProblem>& Problems() const noexcept { return _problems; }
    // Each member no record declares, as 'unknown member "colour"', with the member it most likely
    // misspells ('; did you mean "color"?').
    const std::vector<JsonProblem>& UnknownMembers() const noexcept { return _unknown; }

private:
    struct Event;
    class Sax;
    using ValueFn = void (*)(JsonReader&, void* target, Event& event);
    using KeyFn = void (*)(JsonReader&, void* record, const std::string& key);
    using EndFn = void (*)(JsonReader&, void* record);
    using FinishFn = void (*)(JsonReader&, void* target, nlohmann::ordered_json& value);

    // One value event of the parser. A string may be moved from.
    struct Event {
        enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Object, Array };
        Kind kind = Kind::Null;
        bool boolean = false;
        std::int64_t integer = 0;
        std::uint64_t unsignedInteger = 0;
        double number = 0;
        std::string* text = nullptr;

        bool IsContainer() const noexcept { return kind == Kind::Object || kind == Kind::Array; }
    };

    // An object or array being read. Records match keys to members; Skip frames pass over what no
    // member takes; Tree frames build a JSON value (for Traits types and whole-document parses).
    struct Frame {
        enum class Kind : std::uint8_t { Record, Array, Skip, Tree };
        Kind kind = Kind::Skip;
        bool isArray = false;
        void* target = nullptr;
        KeyFn key = nullptr;
        EndFn end = nullptr;
        ValueFn element = nullptr;
        // The value the next event fills: the member after a key, or nothing (skip it).
        void* slotTarget = nullptr;
        ValueFn slot = nullptr;
        std::size_t pointerLength = 0;
        std::size_t count = 0;
        std::uint64_t seen = 0;
        std::vector<int> seenBeyond;
        std::unique_ptr<std::unordered_set<std::string>> keys;
        // Tree frames: the value being built, and for the outermost one of a Traits value, the
        // tree it owns and the call that hands it over.
        nlohmann::ordered_json* tree = nullptr;
        std::unique_ptr<nlohmann::ordered_json> owned;
        FinishFn finish = nullptr;
        void* finishTarget = nullptr;
    };

    template <template <class> class Also>
    struct MemberFinder {
        std::string_view key;
        int index = 0;
        int found = -1;
        void* target = nullptr;
        ValueFn fn = nullptr;

        template <class M, class... Tag>
        void operator()(std::string_view name, M& member, Tag...) {
            if (found < 0 && name == key) {
                found = index;
                target = &member;
                fn = &Value<Also, M>;
            }
            ++index;
        }
    };

    struct MemberNames {
        std::vector<std::string_view> names;
        template <class M, class... Tag>
        void operator()(std::string_view name, M&, Tag...) {
            names.push_back(name);
        }
    };

    template <template <class> class Also, class T>
    struct RequiredCheck {
        JsonReader& reader;
        const Frame& frame;
        int index = 0;

        template <class M>
        void operator()(std::string_view name, M&) {
            const auto& names = Also<T>::names;
            bool wanted = false;
            for (std::string_view required : names) wanted = wanted || required == name;
            if (wanted && !Seen(frame, index)) reader.Missing(name, ExpectedText<M>());
            ++index;
        }
        template <class M>
        void operator()(std::string_view name, M&, RequiredTag) {
            if (!Seen(frame, index)) reader.Missing(name, ExpectedText<M>());
            ++index;
        }
    };

    void Parse(std::string_view text, void* target, ValueFn root);

    // The parser's events.
    bool OnValue(Event& event);
    bool OnKey(std::string& key);
    bool OnEnd();
    bool OnParseError(std::size_t position, const std::string& what);

    // Records the problem at the current pointer, or throws in Throw mode.
    void Problem(std::string_view relativePointer, std::string message);
    // A problem of the whole text (it cannot be parsed, or nests too deep): reported at the root,
    // with Where() it was found in the message. Reading stops.
    void DocumentProblem(std::string message);
    std::string Where() const;
    void Mismatch(const std::string& expected, const Event& event);
    void Missing(std::string_view name, const std::string& expected);
    void CallFailed(const std::exception& error);

    // Opening frames; false (after the problem) when the document is too deep.
    bool Push(Frame frame);
    void PushRecord(void* record, KeyFn key, EndFn end);
    void PushArray(void* values, ValueFn element);
    void PushTree(nlohmann::ordered_json& tree, const Event& event);
    void PushTraitsTree(const Event& event, void* target, FinishFn finish);

    // A record frame's next member, chosen by its key.
    void ChooseMember(int index, void* target, ValueFn fn, const std::string& key);
    // `members` are the names the record has, for a "did you mean" when the key is close to one.
    void ChooseUnknown(const std::string& key, const std::vector<std::string_view>& members);
    // False after reporting a key the object already has.
    bool FirstTimeKey(Frame& frame, const std::string& key);

    static bool Seen(const Frame& frame, int index);
    static void MarkSeen(Frame& frame, int index);

    // Passes over a value no member takes (a container opens a Skip frame).
    void Skip(const Event& event);
    static void SkipValue(JsonReader& reader, void* target, Event& event);
    static void TreeValue(JsonReader& reader, void* target, Event& event);
    static nlohmann::ordered_json EventTree(Event& event);
    static std::string Describe(const Event& event);

    template <class T>
    static bool ReadInteger(const Event& event, T& out) {
        using Kind = Event::Kind;
        if (event.kind == Kind::Unsigned) {
            if (!std::in_range<T>(event.unsignedInteger)) return false;
            out = static_cast<T>(event.unsignedInteger);
            return true;
        }
        if (event.kind == Kind::Integer) {
            if (!std::in_range<T>(event.integer)) return false;
            out = static_cast<T>(event.integer);
            return true;
        }
        if (event.kind == Kind::Float) {
            // 3.0 is an integer written as a fraction; 3.5 is not.
            const double value = event.number;
            const bool fits = std::isfinite(value) && std::trunc(value) == value &&
                              value >= static_cast<double>(std::numeric_limits<T>::min()) &&
                              value < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
            if (!fits) return false;
            out = static_cast<T>(value);
            return true;
        }
        return false;
    }

    static bool ReadNumber(const Event& event, double& out) {
        using Kind = Event::Kind;
        switch (event.kind) {
            case Kind::Integer:
                out = static_cast<double>(event.integer);
                return true;
            case Kind::Unsigned:
                out = static_cast<double>(event.unsignedInteger);
                return true;
            case Kind::Float:
                out = event.number;
                return true;
            default:
                return false;
        }
    }

    template <template <class> class Also, class T>
    static void Value(JsonReader& reader, void* target, Event& event) {
        reader.ReadValue<Also>(*static_cast<T*>(target), event);
    }

    template <template <class> class Also, class T>
    void ReadValue(T& out, Event& event) {
        using Kind = Event::Kind;
        if constexpr (std::is_same_v<T, nlohmann::ordered_json>) {
            if (event.IsContainer()) {
                PushTree(out, event);
            } else {
                out = EventTree(event);
            }
        } else if constexpr (SharedRecord<T>) {
            using Element = typename T::element_type;
            if (event.kind != Kind::Object) return Mismatch(ExpectedText<T>(), event);
            auto record = std::make_shared<Element>();
            Element* raw = record.get();
            out = std::move(record);
            PushRecord(raw, &Key<Also, Element>, &End<Also, Element>);
        } else if constexpr (HasTraits<T>) {
            if (event.IsContainer()) {
                PushTraitsTree(event, &out, &Finish<T>);
            } else {
                nlohmann::ordered_json tree = EventTree(event);
                CallTraits(tree, out);
            }
        } else if constexpr (std::is_same_v<T, bool> || Integer<T> || Enum<T> || std::is_same_v<T, float> ||
                             std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
            ReadScalar(out, event);
        } else if constexpr (Vector<T>) {
            if (event.kind != Kind::Array) return Mismatch(ExpectedText<T>(), event);
            out.clear();
            PushArray(&out, &Element<Also, T>);
        } else if constexpr (Record<T>) {
            if (event.kind != Kind::Object) return Mismatch(ExpectedText<T>(), event);
            PushRecord(&out, &Key<Also, T>, &End<Also, T>);
        } else {
            static_assert(detail::AlwaysFalse<T>,
                          "unsupported member type: define engine::json::Traits<T> for it");
        }
    }

    // A value that is not a container: a mismatch leaves `out` as it was.
    template <class T>
    void ReadScalar(T& out, Event& event) {
        using Kind = Event::Kind;
        if constexpr (std::is_same_v<T, bool>) {
            if (event.kind != Kind::Boolean) return Mismatch(ExpectedText<T>(), event);
            out = event.boolean;
        } else if constexpr (Integer<T>) {
            if (!ReadInteger(event, out)) return Mismatch(ExpectedText<T>(), event);
        } else if constexpr (Enum<T>) {
            std::underlying_type_t<T> value{};
            if (!ReadInteger(event, value)) return Mismatch(ExpectedText<T>(), event);
            out = static_cast<T>(value);
        } else if constexpr (std::is_same_v<T, float>) {
            // Anything below FLT_MAX plus half its last place rounds to a finite float; the
            // shortest text of FLT_MAX, 3.4028235e38, lies just above FLT_MAX itself.
            constexpr double limit = 0x1p128 - 0x1p103;
            double value = 0;
            if (!ReadNumber(event, value) || !(std::abs(value) < limit))
                return Mismatch(ExpectedText<T>(), event);
            out = static_cast<float>(value);
        } else if constexpr (std::is_same_v<T, double>) {
            if (!ReadNumber(event, out)) return Mismatch(ExpectedText<T>(), event);
        } else {
            static_assert(std::is_same_v<T, std::string>);
            if (event.kind != Kind::String) return Mismatch(ExpectedText<T>(), event);
            out = std::move(*event.text);
        }
    }

    template <template <class> class Also, class V>
    static void Element(JsonReader& reader, void* target, Event& event) {
        V& values = *static_cast<V*>(target);
        using E = typename V::value_type;
        if constexpr (std::is_class_v<E>) {
            // The element stays in place while its own members are read: nothing else is added to
            // this vector until it is complete.
            values.emplace_back();
            reader.ReadValue<Also>(values.back(), event);
        } else {
            // A local element also serves std::vector<bool>, whose elements are proxies.
            E element{};
            reader.ReadValue<Also>(element, event);
            values.push_back(element);
        }
    }

    template <template <class> class Also, class T>
    static void Key(JsonReader& reader, void* target, const std::string& key) {
        MemberFinder<Also> finder{key};
        static_cast<T*>(target)->Fields(finder);
        if (finder.found < 0) {
            MemberNames names;
            static_cast<T*>(target)->Fields(names);
            return reader.ChooseUnknown(key, names.names);
        }
        reader.ChooseMember(finder.found, finder.target, finder.fn, key);
    }

    template <template <class> class Also, class T>
    static void End(JsonReader& reader, void* target) {
        RequiredCheck<Also, T> check{reader, reader._frames.back()};
        static_cast<T*>(target)->Fields(check);
    }

    template <class T>
    void CallTraits(const nlohmann::ordered_json& tree, T& out) {
        try {
            Traits<T>::Read(tree, out);
        } catch (const JsonError& e) {
            Problem(e.Pointer(), e.Detail());
        } catch (const std::exception& e) {
            CallFailed(e);
        }
    }

    template <class T>
    static void Finish(JsonReader& reader, void* target, nlohmann::ordered_json& tree) {
        reader.CallTraits(tree, *static_cast<T*>(target));
    }

    Mode _mode;
    std::vector<Frame> _frames;
    std::string _pointer;
    void* _rootTarget = nullptr;
    ValueFn _root = nullptr;
    bool _stopped = false;
    std::vector<JsonProblem> _problems;
    std::vector<JsonProblem> _unknown;
};

}  // namespace engine::json
