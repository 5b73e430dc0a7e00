/*
 * Walks a JSON document next to a default-built record, whose own Fields says which members to
 * look up. Visit pushes a frame for a record and calls Fields, which calls back for its members;
 * Member then looks the name up in the top frame and either descends into the value or notes it as
 * missing. A single pointer string grows and shrinks with the walk, so each gap carries its full
 * path.
 */
#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/AssetWalker.h"
#include "engine/json/JsonProblem.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTraits.h"
#include "game/Content/AuthoredRequirements.h"

namespace game {

// Finds the members of a JSON document that AuthoredRequirements<T> asks for and the document
// lacks, walking the document alongside the record types. Members a record marks json::Required
// are left to the JSON reader, which reports them itself. Values of the wrong type are not
// descended into (the reader reports those).
class RequiredMemberScanner {
public:
    template <class T>
    std::vector<engine::json::JsonProblem> Scan(const nlohmann::ordered_json& in) {
        // Clearing first lets one scanner be used for several documents.
        _found.clear();
        _pointer.clear();
        T value{};
        Visit(in, value);
        return std::move(_found);
    }

    // Called by a record's Fields.
    template <class M>
    void operator()(std::string_view name, M& member) {
        Member(name, member, false);
    }

    template <class M>
    void operator()(std::string_view name, M& member, engine::json::RequiredTag) {
        Member(name, member, true);
    }

private:
    struct Frame {
        // Not owned: the document must outlive the scan.
        const nlohmann::ordered_json* object;
        std::span<const std::string_view> required;
    };

    template <class M>
    void Member(std::string_view name, M& member, bool markedRequired) {
        // Do not use this reference after the call to Visit below: a nested record pushes onto
        // _frames, which can move its elements.
        const Frame& frame = _frames.back();
        const std::size_t length = _pointer.size();
        engine::json::AppendPointerToken(_pointer, name);
        const auto found = frame.object->find(name);
        if (found != frame.object->end()) {
            // A member that is present but null does not count as missing.
            Visit(*found, member);
        } else if (!markedRequired &&
                   std::find(frame.required.begin(), frame.required.end(), name) != frame.required.end()) {
            _found.push_back(
                {_pointer, "missing required member, expected " + engine::json::ExpectedText<M>()});
        }
        // Cuts the pointer back for the next member: "/card/name" becomes "/card" again.
        _pointer.resize(length);
    }

    template <class T>
    void Visit(const nlohmann::ordered_json& in, T& value) {
        if constexpr (engine::IsSharedPointer<T>) {
            // The record's own pointer may be null, so a fresh element stands in for it; only its
            // type and Fields matter.
            typename T::element_type inner{};
            Visit(in, inner);
        } else if constexpr (engine::json::Vector<T>) {
            if constexpr (std::is_class_v<typename T::value_type>) {
                if (!in.is_array()) return;
                const std::size_t length = _pointer.size();
                // The default-built list has no elements to walk, so each JSON element gets a new
                // one. A gap in the third has a pointer like "/items/2/name".
                for (std::size_t i = 0; i < in.size(); ++i) {
                    _pointer += '/' + std::to_string(i);
                    typename T::value_type element{};
                    Visit(in[i], element);
                    _pointer.resize(length);
                }
            }
        } else if constexpr (engine::json::Record<T> && !engine::json::HasTraits<T>) {
            // Types with their own JSON traits do not get here, so their insides are not scanned.
            if (!in.is_object()) return;
            _frames.push_back({&in, AuthoredRequirements<T>::names});
            value.Fields(*this);
            _frames.pop_back();
        }
        (void)value;
    }

    std::vector<Frame> _frames;
    std::vector<engine::json::JsonProblem> _found;
    std::string _pointer;
};

}  // namespace game
