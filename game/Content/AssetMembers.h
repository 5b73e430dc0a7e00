#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/Json.h"
#include "game/Content/AuthoredRequirements.h"

namespace game {

// One member an asset type's reader knows, by its path in the file: "chapters[].points[].id" for the
// id of each point of each chapter. Required when the reader or the content check insists on it.
struct AssetMember {
    std::string path;
    bool required = false;
};

namespace asset_members_detail {

template <class Record>
bool AuthoredRequired(std::string_view name) {
    for (std::string_view required : AuthoredRequirements<Record>::names)
        if (required == name) return true;
    return false;
}

// Walks a record type's declared members, descending into nested records and the records lists
// hold (through a default-made one, as a list of them may be empty).
template <class Record>
class Lister {
public:
    Lister(std::vector<AssetMember>& out, std::string prefix) : _out(out), _prefix(std::move(prefix)) {}

    template <class M, class... Tag>
    void operator()(std::string_view name, M&, Tag...) {
        constexpr bool tagged = (std::is_same_v<Tag, engine::json::RequiredTag> || ...);
        std::string path = _prefix.empty() ? std::string(name) : _prefix + "." + std::string(name);
        _out.push_back({path, tagged || AuthoredRequired<Record>(name)});
        Descend<M>(path);
    }

    template <class M>
    void Descend(const std::string& path) {
        namespace json = engine::json;
        if constexpr (json::SharedRecord<M>) {
            Descend<typename M::element_type>(path);
        } else if constexpr (json::HasTraits<M>) {
        } else if constexpr (json::Vector<M>) {
            if constexpr (json::Record<typename M::value_type>) Descend<typename M::value_type>(path + "[]");
        } else if constexpr (json::Record<M>) {
            M record{};
            Lister<M> nested(_out, path);
            record.Fields(nested);
        }
    }

private:
    std::vector<AssetMember>& _out;
    std::string _prefix;
};

}  // namespace asset_members_detail

// Every member the reader of T knows, in declaration order, nested ones after their parent.
template <class T>
std::vector<AssetMember> AssetMembers() {
    std::vector<AssetMember> members;
    T record{};
    asset_members_detail::Lister<T> lister(members, "");
    record.Fields(lister);
    return members;
}

}  // namespace game
