#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/AssetWalker.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonTraits.h"
#include "engine/log/Log.h"

namespace engine {

// Finds the object members of a JSON document that no record of the tree declares. The JSON
// reader skips them, so a misspelt member would otherwise leave its field at the default unseen.
// Scan the record that was read from the document.
class UnknownMemberScanner {
public:
    struct Unknown {
        std::string pointer;  // JSON pointer of the member
        std::string record;   // type of the record that lacks it
    };

    template <class T>
    std::vector<Unknown> Scan(const nlohmann::ordered_json& in, T& value) {
        _found.clear();
        Visit(in, value);
        return std::move(_found);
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
    struct Frame {
        const nlohmann::ordered_json* object;
        std::vector<std::string_view> names;
    };

    template <class M>
    void Member(std::string_view name, M& member) {
        Frame& frame = _frames.back();
        frame.names.push_back(name);
        const auto found = frame.object->find(name);
        if (found == frame.object->end()) return;
        const std::size_t length = _pointer.size();
        json::AppendPointerToken(_pointer, name);
        Visit(*found, member);
        _pointer.resize(length);
    }

    template <class T>
    void Visit(const nlohmann::ordered_json& in, T& value) {
        if constexpr (IsSharedPointer<T>) {
            if (value != nullptr) Visit(in, *value);
        } else if constexpr (json::Vector<T>) {
            if constexpr (std::is_class_v<typename T::value_type>) {
                if (!in.is_array()) return;
                const std::size_t count = std::min(in.size(), value.size());
                const std::size_t length = _pointer.size();
                for (std::size_t i = 0; i < count; ++i) {
                    _pointer += '/' + std::to_string(i);
                    Visit(in[i], value[i]);
                    _pointer.resize(length);
                }
            }
        } else if constexpr (json::Record<T> && !json::HasTraits<T>) {
            if (!in.is_object()) return;
            _frames.push_back({&in, {}});
            value.Fields(*this);
            const std::vector<std::string_view> names = std::move(_frames.back().names);
            _frames.pop_back();
            for (const auto& item : in.items()) {
                if (std::find(names.begin(), names.end(), item.key()) != names.end()) continue;
                std::string pointer = _pointer;
                json::AppendPointerToken(pointer, item.key());
                _found.push_back({std::move(pointer), DemangledName(typeid(T))});
            }
        }
    }

    std::vector<Frame> _frames;
    std::vector<Unknown> _found;
    std::string _pointer;
};

}  // namespace engine
