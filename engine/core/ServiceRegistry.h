#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace engine {

// The engine's services keyed by type: one instance of each, registered by whoever makes it (a
// project-wide system made on first use, the game's composition root). The registry does not own
// them: each is registered with its lifetime (a component's) and drops out when that expires.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // Registers `service` as the T of this engine for as long as `lifetime` lasts. Throws
    // std::logic_error naming T when a live one is registered already.
    template <typename T>
    T& Add(std::type_identity_t<T>& service, std::weak_ptr<const void> lifetime) {
        CheckFree<T>();
        _entries.insert_or_assign(typeid(T), Entry{&service, std::move(lifetime)});
        return service;
    }

    // The registered T; null when there is none or its lifetime is over.
    template <typename T>
    T* Find() const {
        const auto found = _entries.find(typeid(T));
        if (found == _entries.end() || found->second.lifetime.expired()) return nullptr;
        return static_cast<T*>(found->second.service);
    }

    // The registered T. Throws std::logic_error naming T when there is none.
    template <typename T>
    T& Get() const {
        if (T* service = Find<T>()) return *service;
        ThrowMissing(typeid(T));
    }

    // Throws std::logic_error naming T when a live T is registered.
    template <typename T>
    void CheckFree() const {
        if (Find<T>()) ThrowTaken(typeid(T));
    }

private:
    struct Entry {
        void* service;
        std::weak_ptr<const void> lifetime;
    };

    [[noreturn]] static void ThrowTaken(const std::type_info& type);
    [[noreturn]] static void ThrowMissing(const std::type_info& type);

    std::unordered_map<std::type_index, Entry> _entries;
};

}  // namespace engine
