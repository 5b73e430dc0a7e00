// engine/content: authored data under the content folder. AssetDatabase loads JSON records by content
// path, caches them and binds every AssetRef inside them, so all references to one path share one
// object; SpriteRef names a picture the renderer loads. ContentPath gives every path one canonical
// form and refuses paths that leave the folder.
// Configured by the content folder given to the database. Depends on json (records are read and
// written through their Fields declaration) and log.
// Parts: AssetDatabase, AssetRef and SpriteRef, AssetError (what failed, with its JSON pointer), and the
// helpers that read and write records and visit their references.

#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/AssetError.h"
#include "engine/content/AssetRef.h"
#include "engine/content/AssetWalker.h"
#include "engine/content/ContentPath.h"
#include "engine/content/SpriteRef.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonProblem.h"
#include "engine/json/JsonReader.h"
#include "engine/log/Log.h"

namespace engine {

// Authored JSON assets under the content folder, by content path ("episodes/ep1/face.json").
// A loaded asset is cached: the same path gives the same object for the life of the database, and
// every AssetRef inside it is bound to the database's object for its path. Main thread only.
class AssetDatabase {
public:
    AssetDatabase(std::filesystem::path contentDir, Log& log);

    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    const std::filesystem::path& ContentDir() const noexcept { return _contentDir; }
    // Throws AssetError for a path that is not a valid content path.
    std::filesystem::path FullPath(std::string_view contentPath) const;
    bool IsLoaded(std::string_view contentPath) const;
    // Forgets every loaded asset, so the next Load reads its file again (after content changed on
    // disk). Objects already handed out stay as they were, with their references.
    void Clear() { _assets.clear(); }

    // Throws AssetError naming the path and the problem (JSON pointer and what was expected) for a
    // missing, unparsable, too deeply nested or ill-typed file, a member given twice, a reference
    // that cannot be loaded, a reference cycle, or a path already loaded as another type. Members no
    // record declares are logged as warnings.
    template <class T>
    std::shared_ptr<T> Load(const std::string& contentPath);

    // Every problem of the file read as a T, without loading or caching anything: a file that
    // cannot be read, each ill-typed or repeated member, each member no record declares, and the
    // problems of referenced assets and missing pictures (reported at the referring member). Empty
    // when fine.
    template <class T>
    std::vector<json::JsonProblem> CollectProblems(const std::string& contentPath);

    // Binds every set AssetRef in a tree read from elsewhere (a saved document) through Load.
    // Throws AssetError naming the owner ("Progress") and the member when a reference cannot load.
    template <class T>
    void ResolveReferences(T& record, const std::string& owner);

private:
    struct Entry {
        const std::type_info* type;
        std::shared_ptr<void> asset;
    };

    // Keeps a path on the loading chain while its references load.
    class ChainGuard {
    public:
        ChainGuard(std::vector<std::string>& chain, std::string path) : _chain(chain) {
            _chain.push_back(std::move(path));
        }
        ~ChainGuard() { _chain.pop_back(); }
        ChainGuard(const ChainGuard&) = delete;
        ChainGuard& operator=(const ChainGuard&) = delete;

    private:
        std::vector<std::string>& _chain;
    };

    struct Resolver {
        AssetDatabase& database;
        const std::string& owner;

        template <class U>
        void OnAsset(AssetRef<U>& ref, const std::string& pointer) {
            if (!ref.IsSet()) return;
            try {
                ref.Bind(database.Load<U>(ref.Path()));
            } catch (const AssetError& e) {
                throw AssetError(owner,
                                 json::FormatJsonProblem(
                                     pointer, std::string("cannot load the referenced asset: ") + e.what()));
            }
        }
        void OnSprite(SpriteRef&, const std::string&) {}
    };

    struct Checker {
        AssetDatabase& database;
        std::vector<std::string>& chain;
        std::vector<json::JsonProblem>& problems;

        template <class U>
        void OnAsset(AssetRef<U>& ref, const std::string& pointer) {
            if (!ref.IsSet()) return;
            for (const auto& inner : database.CollectFrom<U>(ref.Path(), chain)) {
                problems.push_back({pointer, "in '" + ref.Path() + "': " +
                                                 json::FormatJsonProblem(inner.pointer, inner.message)});
            }
        }
        void OnSprite(SpriteRef& sprite, const std::string& pointer) {
            if (!sprite.IsSet()) return;
            if (auto problem = database.PictureProblem(sprite.path))
                problems.push_back({pointer, std::move(*problem)});
        }
    };

    // The text of the file; throws AssetError for one that is missing or unreadable.
    std::string ReadDocument(const std::string& normalPath) const;
    // Throws AssetError when the path is on the chain (a reference cycle).
    static void CheckChain(const std::vector<std::string>& chain, const std::string& normalPath);
    const Entry* Find(const std::string& normalPath) const;
    std::shared_ptr<void> Cached(const std::string& normalPath, const std::type_info& wanted) const;
    std::optional<std::string> PictureProblem(const std::string& contentPath) const;
    void WarnUnknown(const std::string& normalPath, const std::vector<json::JsonProblem>& unknown);

    template <class T>
    std::vector<json::JsonProblem> CollectFrom(const std::string& contentPath,
                                               std::vector<std::string>& chain);

    std::filesystem::path _contentDir;
    Log& _log;
    std::unordered_map<std::string, Entry> _assets;
    std::vector<std::string> _loading;
};

template <class T>
std::shared_ptr<T> AssetDatabase::Load(const std::string& contentPath) {
    const std::string path = NormalizeContentPath(contentPath);
    if (auto cached = Cached(path, typeid(T))) return std::static_pointer_cast<T>(std::move(cached));
    CheckChain(_loading, path);
    ChainGuard guard(_loading, path);

    const std::string document = ReadDocument(path);
    auto asset = std::make_shared<T>();
    json::JsonReader reader(json::JsonReader::Mode::Throw);
    try {
        reader.Read(document, *asset);
    } catch (const json::JsonError& e) {
        throw AssetError(path, e.what());
    }
    Resolver resolver{*this, path};
    AssetWalker<Resolver>(resolver).Walk(*asset);
    WarnUnknown(path, reader.UnknownMembers());
    _assets.emplace(path, Entry{&typeid(T), asset});
    return asset;
}

template <class T>
std::vector<json::JsonProblem> AssetDatabase::CollectProblems(const std::string& contentPath) {
    std::vector<std::string> chain;
    return CollectFrom<T>(contentPath, chain);
}

template <class T>
std::vector<json::JsonProblem> AssetDatabase::CollectFrom(const std::string& contentPath,
                                                          std::vector<std::string>& chain) {
    std::string path;
    std::string document;
    try {
        path = NormalizeContentPath(contentPath);
        CheckChain(chain, path);
        document = ReadDocument(path);
    } catch (const AssetError& e) {
        return {{"", e.Detail()}};
    }
    T record{};
    json::JsonReader reader(json::JsonReader::Mode::Collect);
    reader.Read(document, record);
    std::vector<json::JsonProblem> problems = reader.Problems();
    problems.insert(problems.end(), reader.UnknownMembers().begin(), reader.UnknownMembers().end());
    ChainGuard guard(chain, path);
    Checker checker{*this, chain, problems};
    AssetWalker<Checker>(checker).Walk(record);
    return problems;
}

template <class T>
void AssetDatabase::ResolveReferences(T& record, const std::string& owner) {
    Resolver resolver{*this, owner};
    AssetWalker<Resolver>(resolver).Walk(record);
}

}  // namespace engine
