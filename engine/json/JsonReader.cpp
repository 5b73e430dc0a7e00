/*
 * Turns the parser's SAX events into writes on the caller's objects without building a tree of the
 * whole document. Parse starts a run, and each event then goes to the innermost open container,
 * the last entry of _frames, which decides where the value lands. A value that is itself a
 * container pushes a frame, and OnEnd pops it, so the stack must match the text's nesting exactly.
 * _pointer follows along as the JSON pointer of the current value and is cut back to a frame's
 * pointerLength at each new key, element or end. Once _stopped is set, the handlers return false
 * and the parser gives up.
 */
#include "engine/json/JsonReader.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/log/Log.h"

namespace engine::json {

namespace {

// Edits (a letter added, dropped or changed) from one name to the other, letter case aside.
std::size_t Distance(std::string_view a, std::string_view b) {
    // One row of the edit-distance table is enough: after round i, row[j] is the distance from the
    // first i letters of `a` to the first j of `b`. Before any round it is j, the letters to add
    // to an empty name.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The casts matter: tolower is undefined for negative values, which a plain char may
            // hold for bytes outside ASCII.
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            const std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            // Keeps the previous round's row[j] before it is overwritten; the next column needs it
            // as its diagonal neighbour.
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

// A parse error's text without the library's code ("[json.exception.parse_error.101] "); the place it
// names ("parse error at line 1, column 7: ") goes to `where`.
std::string ParseErrorText(std::string what, std::string& where) {
    if (what.starts_with("[json.exception.")) {
        if (const std::size_t end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
    }
    const std::string lead = "parse error at ";
    if (what.starts_with(lead)) {
        if (const std::size_t end = what.find(": "); end != std::string::npos) {
            where = what.substr(lead.size(), end - lead.size());
            what.erase(0, end + 2);
        }
    }
    return what;
}

}  // namespace

std::optional<std::string_view> ClosestName(std::string_view name,
                                            const std::vector<std::string_view>& names) {
    // Close enough to be a slip of the keyboard: a third of the name's letters, at least two.
    if (name.size() > 200) return std::nullopt;
    // A 6-letter name may differ by 2 edits and a 12-letter one by 4, so "colour" finds "color",
    // one edit away.
    const std::size_t allowed = std::max<std::size_t>(2, name.size() / 3);
    std::optional<std::string_view> best;
    // Starting one above the allowance lets the strict comparison below accept a distance equal to
    // it; among equally close names the earliest wins.
    std::size_t bestDistance = allowed + 1;
    for (std::string_view candidate : names) {
        const std::size_t distance = Distance(name, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

// The parser's handler: forwards every event to the reader.
class JsonReader::Sax {
public:
    explicit Sax(JsonReader& reader) : _reader(reader) {}

    bool null() {
        Event event;
        return _reader.OnValue(event);
    }
    bool boolean(bool value) {
        Event event;
        event.kind = Event::Kind::Boolean;
        event.boolean = value;
        return _reader.OnValue(event);
    }
    // The parser sends negative whole numbers here and the others to number_unsigned, so values
    // above the signed 64-bit range still arrive exactly.
    bool number_integer(std::int64_t value) {
        Event event;
        event.kind = Event::Kind::Integer;
        event.integer = value;
        return _reader.OnValue(event);
    }
    bool number_unsigned(std::uint64_t value) {
        Event event;
        event.kind = Event::Kind::Unsigned;
        event.unsignedInteger = value;
        return _reader.OnValue(event);
    }
    bool number_float(double value, const std::string&) {
        Event event;
        event.kind = Event::Kind::Float;
        event.number = value;
        return _reader.OnValue(event);
    }
    bool string(std::string& value) {
        Event event;
        event.kind = Event::Kind::String;
        // Points at the parser's own string, which may be moved from but must not be kept beyond
        // this call.
        event.text = &value;
        return _reader.OnValue(event);
    }
    // Part of the interface the parser demands; JSON text has no binary values, so nothing is read
    // here.
    bool binary(nlohmann::ordered_json::binary_t&) { return true; }
    bool start_object(std::size_t) {
        Event event;
        event.kind = Event::Kind::Object;
        return _reader.OnValue(event);
    }
    bool key(std::string& value) { return _reader.OnKey(value); }
    bool end_object() { return _reader.OnEnd(); }
    bool start_array(std::size_t) {
        Event event;
        event.kind = Event::Kind::Array;
        return _reader.OnValue(event);
    }
    bool end_array() { return _reader.OnEnd(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::ordered_json::exception& error) {
        return _reader.OnParseError(position, error.what());
    }

private:
    JsonReader& _reader;
};

JsonReader::JsonReader(Mode mode) : _mode(mode) {}

JsonReader::~JsonReader() = default;

// `target` must be of the type `root` casts it to, and must outlive the call. Problems and unknown
// members from earlier runs stay in their lists; the rest of the state is reset, since a run ended
// by an exception leaves its frames behind.
void JsonReader::Parse(std::string_view text, void* target, ValueFn root) {
    _frames.clear();
    _pointer.clear();
    _rootTarget = target;
    _root = root;
    _stopped = false;
    Sax sax(*this);
    // The two flags make the parser refuse text after the top value and refuse comments. The
    // result is not needed, because OnParseError has already reported any failure.
    nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &sax,
                                      nlohmann::ordered_json::input_format_t::json, true, false);
    _frames.clear();
}

bool JsonReader::OnValue(Event& event) {
    if (_frames.empty()) {
        // The parser takes exactly one value at the top.
        _root(*this, _rootTarget, event);
        return !_stopped;
    }
    Frame& frame = _frames.back();
    if (frame.isArray) {
        // Drops the previous element's part of the pointer before adding this one's: the third
        // element of "/points" gets "/points/2". In an object, OnKey has already done this.
        _pointer.resize(frame.pointerLength);
        _pointer += '/';
        _pointer += std::to_string(frame.count++);
    }
    // The call may open a frame, so nothing of `frame` is used after it.
    switch (frame.kind) {
        case Frame::Kind::Record: {
            const ValueFn slot = frame.slot;
            void* const slotTarget = frame.slotTarget;
            // Emptied before the call, so a slot serves one value only. It is null here when the
            // key was unknown or a duplicate.
            frame.slot = nullptr;
            if (slot == nullptr) {
                SkipValue(*this, nullptr, event);
            } else {
                slot(*this, slotTarget, event);
            }
            break;
        }
        case Frame::Kind::Array:
            frame.element(*this, frame.target, event);
            break;
        case Frame::Kind::Skip:
            SkipValue(*this, nullptr, event);
            break;
        case Frame::Kind::Tree: {
            nlohmann::ordered_json* slot = nullptr;
            if (frame.isArray) {
                // The null is a placeholder that TreeValue overwrites. Its address stays good
                // while a nested container fills it, because this array does not grow until that
                // container has ended.
                frame.tree->push_back(nullptr);
                slot = &frame.tree->back();
            } else {
                slot = static_cast<nlohmann::ordered_json*>(frame.slotTarget);
                frame.slotTarget = nullptr;
            }
            if (slot == nullptr) {
                SkipValue(*this, nullptr, event);
            } else {
                TreeValue(*this, slot, event);
            }
            break;
        }
    }
    return !_stopped;
}

bool JsonReader::OnKey(std::string& key) {
    Frame& frame = _frames.back();
    _pointer.resize(frame.pointerLength);
    AppendPointerToken(_pointer, key);
    switch (frame.kind) {
        case Frame::Kind::Record:
            frame.key(*this, frame.target, key);
            break;
        case Frame::Kind::Tree:
            if (FirstTimeKey(frame, key)) {
                // Keys are known to be new, so the member is added without a search of the object.
                auto& members = static_cast<std::vector<nlohmann::ordered_json::object_t::value_type>&>(
                    frame.tree->get_ref<nlohmann::ordered_json::object_t&>());
                // An ordered_json object is a vector of pairs, and its usual insertion looks
                // through all members, which would make large objects quadratic to read. The
                // address taken next holds until the following key, when the value is complete.
                members.emplace_back(key, nullptr);
                frame.slotTarget = &members.back().second;
            } else {
                frame.slotTarget = nullptr;
            }
            break;
        case Frame::Kind::Skip:
            // Called for its report alone: a repeated key is a problem even inside a value that is
            // passed over.
            FirstTimeKey(frame, key);
            break;
        case Frame::Kind::Array:
            break;
    }
    return !_stopped;
}

bool JsonReader::OnEnd() {
    Frame& frame = _frames.back();
    _pointer.resize(frame.pointerLength);
    // Must run before the pop, as End reads the seen members from the last frame, and after the
    // pointer is cut back, so that missing members are named relative to this record.
    if (frame.end != nullptr) frame.end(*this, frame.target);
    if (frame.finish != nullptr) {
        const FinishFn finish = frame.finish;
        void* const target = frame.finishTarget;
        // Popping destroys the frame, so the tree and the call that takes it are moved out first.
        std::unique_ptr<nlohmann::ordered_json> tree = std::move(frame.owned);
        _frames.pop_back();
        finish(*this, target, *tree);
    } else {
        _frames.pop_back();
    }
    return !_stopped;
}

bool JsonReader::OnParseError(std::size_t position, const std::string& what) {
    // The library quotes the last token it read, which may be the whole of a huge string.
    std::string place;
    const std::string reason = ParseErrorText(what, place);
    // Where() is evaluated while the message is built, before DocumentProblem clears the pointer
    // it reads.
    DocumentProblem("not valid JSON " + (place.empty() ? "" : "at " + place + ", ") + "byte " +
                    std::to_string(position) + Where() + ": " + Excerpt(reason));
    _stopped = true;
    return false;
}

void JsonReader::Problem(std::string_view relativePointer, std::string message) {
    std::string pointer = Excerpt(_pointer + std::string(relativePointer), 400);
    // In Throw mode nothing after a call to Problem runs; code that follows one serves Collect
    // mode and must leave the frames fit for reading on.
    if (_mode == Mode::Throw) throw JsonError(std::move(pointer), std::move(message));
    _problems.push_back(JsonProblem{std::move(pointer), std::move(message)});
}

void JsonReader::DocumentProblem(std::string message) {
    _pointer.clear();
    Problem("", std::move(message));
}

std::string JsonReader::Where() const {
    return _pointer.empty() ? std::string() : " (in " + Excerpt(_pointer, 400) + ")";
}

void JsonReader::Mismatch(const std::string& expected, const Event& event) {
    Problem("", "expected " + expected + ", found " + Describe(event));
    // If the rejected value is a container, its contents are still to come. Without a Skip frame
    // they would be taken as the enclosing frame's, and its end would pop the wrong frame.
    Skip(event);
}

void JsonReader::Missing(std::string_view name, const std::string& expected) {
    std::string relative;
    AppendPointerToken(relative, name);
    // With the pointer at "/episodes/0", a missing "id" is reported at "/episodes/0/id".
    Problem(relative, "missing required member, expected " + expected);
}

void JsonReader::CallFailed(const std::exception& error) {
    Problem("", error.what());
}

bool JsonReader::Push(Frame frame) {
    // With a MaxDepth of 64, the 64th nested container is accepted and the 65th refused.
    if (_frames.size() >= MaxDepth) {
        DocumentProblem("nested deeper than " + std::to_string(MaxDepth) + " levels of objects and arrays" +
                        Where());
        _stopped = true;
        return false;
    }
    // The pointer now names the container itself; whatever is later added past this length belongs
    // to its children.
    frame.pointerLength = _pointer.size();
    _frames.push_back(std::move(frame));
    return true;
}

void JsonReader::PushRecord(void* record, KeyFn key, EndFn end) {
    Frame frame;
    frame.kind = Frame::Kind::Record;
    frame.target = record;
    frame.key = key;
    frame.end = end;
    Push(std::move(frame));
}

void JsonReader::PushArray(void* values, ValueFn element) {
    Frame frame;
    frame.kind = Frame::Kind::Array;
    frame.isArray = true;
    frame.target = values;
    frame.element = element;
    Push(std::move(frame));
}

void JsonReader::PushTree(nlohmann::ordered_json& tree, const Event& event) {
    const bool isArray = event.kind == Event::Kind::Array;
    // Set at once, so that an empty container, which brings no further values, still ends up as []
    // or {}.
    tree = isArray ? nlohmann::ordered_json::array() : nlohmann::ordered_json::object();
    Frame frame;
    frame.kind = Frame::Kind::Tree;
    frame.isArray = isArray;
    frame.tree = &tree;
    Push(std::move(frame));
}

void JsonReader::PushTraitsTree(const Event& event, void* target, FinishFn finish) {
    auto owned = std::make_unique<nlohmann::ordered_json>();
    nlohmann::ordered_json& tree = *owned;
    PushTree(tree, event);
    // When Push refused the frame, the last one is another container's, or there is none.
    if (_stopped) return;
    Frame& frame = _frames.back();
    // Moving the unique_ptr leaves the tree at the same address, so frame.tree stays valid.
    // Containers nested inside get plain Tree frames, so the finish call happens once, at the
    // outermost end.
    frame.owned = std::move(owned);
    frame.finish = finish;
    frame.finishTarget = target;
}

void JsonReader::ChooseMember(int index, void* target, ValueFn fn, const std::string& key) {
    Frame& frame = _frames.back();
    if (Seen(frame, index)) {
        Problem("", "duplicate member \"" + Excerpt(key) + "\"; the first one is kept");
        frame.slot = nullptr;
        return;
    }
    // Marked at the key, whatever the value turns out to be: a required member of the wrong type
    // is reported as a mismatch but not also as missing.
    MarkSeen(frame, index);
    frame.slotTarget = target;
    frame.slot = fn;
}

void JsonReader::ChooseUnknown(const std::string& key, const std::vector<std::string_view>& members) {
    Frame& frame = _frames.back();
    frame.slot = nullptr;
    // In a record frame `keys` holds unknown names only, declared ones being tracked by index. A
    // repeated unknown name is a duplicate problem and is listed once in _unknown.
    if (!FirstTimeKey(frame, key)) return;
    std::string message = "unknown member \"" + Excerpt(key, 80) + "\"";
    if (const std::optional<std::string_view> meant = ClosestName(key, members))
        message += " (did you mean \"" + std::string(*meant) + "\"?)";
    // Goes to its own list, not through Problem, so an unknown member does not throw even in Throw
    // mode.
    _unknown.push_back({Excerpt(_pointer, 400), std::move(message)});
}

bool JsonReader::FirstTimeKey(Frame& frame, const std::string& key) {
    // Created on first use, so a record with no unknown members never allocates a set.
    if (frame.keys == nullptr) frame.keys = std::make_unique<std::unordered_set<std::string>>();
    if (frame.keys->insert(key).second) return true;
    Problem("", "duplicate member \"" + Excerpt(key) + "\"; the first one is kept");
    return false;
}

bool JsonReader::Seen(const Frame& frame, int index) {
    // Members 0 to 63 have a bit each in `seen`; from 64 on, where the shift would be undefined,
    // the index is looked up in seenBeyond.
    if (index < 64) return (frame.seen & (std::uint64_t{1} << index)) != 0;
    for (int seen : frame.seenBeyond)
        if (seen == index) return true;
    return false;
}

void JsonReader::MarkSeen(Frame& frame, int index) {
    if (index < 64) {
        frame.seen |= std::uint64_t{1} << index;
    } else {
        frame.seenBeyond.push_back(index);
    }
}

void JsonReader::Skip(const Event& event) {
    // A plain value is a single event, already consumed. A container needs a frame to absorb its
    // events up to the matching end, and nested ones get their own, so the depth limit holds in
    // skipped parts too.
    if (!event.IsContainer()) return;
    Frame frame;
    frame.kind = Frame::Kind::Skip;
    frame.isArray = event.kind == Event::Kind::Array;
    Push(std::move(frame));
}

void JsonReader::SkipValue(JsonReader& reader, void*, Event& event) {
    reader.Skip(event);
}

void JsonReader::TreeValue(JsonReader& reader, void* target, Event& event) {
    auto& tree = *static_cast<nlohmann::ordered_json*>(target);
    if (event.IsContainer()) {
        reader.PushTree(tree, event);
    } else {
        tree = EventTree(event);
    }
}

nlohmann::ordered_json JsonReader::EventTree(Event& event) {
    switch (event.kind) {
        case Event::Kind::Null:
            return nullptr;
        case Event::Kind::Boolean:
            return event.boolean;
        case Event::Kind::Integer:
            return event.integer;
        case Event::Kind::Unsigned:
            return event.unsignedInteger;
        case Event::Kind::Float:
            return event.number;
        case Event::Kind::String:
            // Leaves the event's text moved from, so an event holding a string can be converted
            // only once.
            return std::move(*event.text);
        case Event::Kind::Object:
            return nlohmann::ordered_json::object();
        case Event::Kind::Array:
            return nlohmann::ordered_json::array();
    }
    return nullptr;
}

std::string JsonReader::Describe(const Event& event) {
    switch (event.kind) {
        case Event::Kind::Object:
            return "an object";
        case Event::Kind::Array:
            return "an array";
        case Event::Kind::String:
            return DescribeJsonValue(nlohmann::ordered_json(Excerpt(*event.text)));
        default: {
            // EventTree takes a modifiable event, hence the copy. Strings are handled above, so
            // the text that the copy shares with the original is not moved from.
            Event copy = event;
            return DescribeJsonValue(EventTree(copy));
        }
    }
}

}  // namespace engine::json
