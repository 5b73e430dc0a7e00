// engine/events: the multicast Event<Args...> every module raises and listens to, with handlers added
// and removed by object and member or by token, safely while it is being raised. Header only; depends
// on the standard library alone.

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Token returned by Event::Add for a free function or lambda; pass it to Remove.
using EventToken = std::uint64_t;

// A multicast event. Handlers run in the order they were added. Adding or removing handlers while the
// event is being invoked is safe: a handler removed mid-invoke is not called, one added is called from
// the next invoke on.
template <typename... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <typename T>
    void Add(T* object, void (T::*method)(Args...)) {
        Push(Entry{object, KeyOf(method), 0, [object, method](Args... args) { (object->*method)(args...); }});
    }
    template <typename T>
    void Add(const T* object, void (T::*method)(Args...) const) {
        Push(Entry{object, KeyOf(method), 0, [object, method](Args... args) { (object->*method)(args...); }});
    }
    EventToken Add(std::function<void(Args...)> handler) {
        EventToken token = ++_nextToken;
        Push(Entry{nullptr, {}, token, std::move(handler)});
        return token;
    }

    // Removes the first handler added for this object and member.
    template <typename T>
    void Remove(const T* object, void (T::*method)(Args...)) {
        RemoveWhere(
            [&](const Entry& e) { return e.object == object && e.token == 0 && e.key == KeyOf(method); });
    }
    template <typename T>
    void Remove(const T* object, void (T::*method)(Args...) const) {
        RemoveWhere(
            [&](const Entry& e) { return e.object == object && e.token == 0 && e.key == KeyOf(method); });
    }
    void Remove(EventToken token) {
        RemoveWhere([&](const Entry& e) { return e.token == token; });
    }
    // Removes every handler that was added for this object.
    void RemoveAllOf(const void* object) {
        for (auto& e : _entries)
            if (e->object == object) e->removed = true;
        Compact();
    }
    void RemoveAll() {
        for (auto& e : _entries) e->removed = true;
        Compact();
    }

    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->removed; }));
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) {
        // Handlers are shared, so a handler removed during the loop is seen as removed by it.
        auto snapshot = _entries;
        ++_invoking;
        struct Guard {
            Event* self;
            ~Guard() {
                if (--self->_invoking == 0) self->Compact();
            }
        } guard{this};
        for (auto& e : snapshot) {
            if (!e->removed) e->handler(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* object;
        Key key;
        EventToken token;
        std::function<void(Args...)> handler;
        bool removed = false;
    };

    template <typename M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    void Push(Entry entry) { _entries.push_back(std::make_shared<Entry>(std::move(entry))); }
    template <typename P>
    void RemoveWhere(P pred) {
        for (auto& e : _entries) {
            if (!e->removed && pred(*e)) {
                e->removed = true;
                break;
            }
        }
        Compact();
    }
    void Compact() {
        if (_invoking > 0) return;
        std::erase_if(_entries, [](const auto& e) { return e->removed; });
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    EventToken _nextToken = 0;
    int _invoking = 0;
};

}  // namespace engine
