#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "engine/json/JsonWalker.h"

namespace engine::json {

// The JSON pointer of every value of a record tree, found by the value itself, so code that
// reports on a member need not spell its name again: for an index of `episode`,
// Of(episode.chapters[2].id) is "/chapters/2/id". A record and its first member share an address
// and are told apart by type. The index holds addresses: it is valid while the tree is neither
// destroyed nor resized.
class PointerIndex {
public:
    PointerIndex() = default;

    template <class T>
    explicit PointerIndex(T& root, std::string prefix = {}) {
        Walk(root, [this, &prefix](auto& value, const std::string& pointer) {
            _pointers.emplace(Key{&value, typeid(value)}, prefix + pointer);
        });
    }

    template <class M>
    bool Contains(const M& value) const {
        return _pointers.contains(Key{&value, typeid(value)});
    }

    // Throws std::out_of_range for a value that is not part of the tree.
    template <class M>
    const std::string& Of(const M& value) const {
        const auto found = _pointers.find(Key{&value, typeid(value)});
        if (found == _pointers.end())
            throw std::out_of_range("PointerIndex: a value of type " + std::string(typeid(value).name()) +
                                    " that is not part of the indexed tree");
        return found->second;
    }

private:
    using Key = std::pair<const void*, std::type_index>;
    std::map<Key, std::string> _pointers;
};

}  // namespace engine::json
