#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/json/JsonText.h"
#include "engine/json/JsonTraits.h"

namespace engine::json {

// Visits every value of a record tree with the JSON pointer it has in the tree's document,
// each container before what it holds: the root (""), each member ("/chapters"), each element
// ("/chapters/0"), and their members in turn. The handler takes any value:
//
//   handler(value, pointer)   // a template call operator, or overloads for the types of interest
//
// A shared record is visited as the pointer and then as the record, both under one pointer.
// Values of Traits types are leaves.
template <class Handler>
class JsonWalker {
public:
    explicit JsonWalker(Handler& handler) : _handler(handler) {}

    template <class T>
    void Walk(T& value) {
        _pointer.clear();
        Visit(value);
    }

    // Called by a record's Fields.
    template <class M, class... Tag>
    void operator()(std::string_view name, M& member, Tag...) {
        const std::size_t length = _pointer.size();
        AppendPointerToken(_pointer, name);
        Visit(member);
        _pointer.resize(length);
    }

private:
    template <class T>
    void Visit(T& value) {
        _handler(value, std::as_const(_pointer));
        if constexpr (SharedRecord<T>) {
            if (value != nullptr) Visit(*value);
        } else if constexpr (HasTraits<T>) {
        } else if constexpr (Vector<T>) {
            // Vectors of plain values (std::vector<bool> among them) are visited as a whole.
            if constexpr (std::is_class_v<typename T::value_type>) {
                const std::size_t length = _pointer.size();
                for (std::size_t i = 0; i < value.size(); ++i) {
                    _pointer += '/';
                    _pointer += std::to_string(i);
                    Visit(value[i]);
                    _pointer.resize(length);
                }
            }
        } else if constexpr (Record<T>) {
            value.Fields(*this);
        }
    }

    Handler& _handler;
    std::string _pointer;
};

template <class T, class Handler>
void Walk(T& value, Handler&& handler) {
    JsonWalker<std::remove_reference_t<Handler>> walker(handler);
    walker.Walk(value);
}

}  // namespace engine::json
