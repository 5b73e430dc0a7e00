// engine/promise: Promise<T> and Promise<void> with Then, Catch, Progress and Done; continuations on a
// settled promise run at once, and a chain ended by Done without a handler raises the process-wide
// unhandled-error event. PromiseTimer turns waiting for a condition into a promise, evaluated once
// per Update. Depends on events (and log privately).

#pragma once

#include "engine/events/Event.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

enum class PromiseState : std::uint8_t { Pending, Resolved, Rejected };

template <typename T>
class Promise;

// Raised with the error when a chain ended by Done() finishes rejected without a rejection handler.
// Nothing else raises it: a rejected promise that nobody ends with Done() is simply dropped. When the
// event has no handlers the error is written to stderr instead of vanishing.
Event<std::exception_ptr>& PromiseUnhandledException();

namespace detail {

void RaiseUnhandledPromiseError(const std::exception_ptr& error);

struct NoValue {};

template <typename R>
struct IsPromise : std::false_type {};
template <typename U>
struct IsPromise<Promise<U>> : std::true_type {};

// The promise a continuation's result turns into: nothing -> Promise<void>, U -> Promise<U>, and a
// returned Promise<U> is followed, so Promise<U> as well.
template <typename R>
struct ToPromise {
    using Type = Promise<R>;
};
template <>
struct ToPromise<void> {
    using Type = Promise<void>;
};
template <typename U>
struct ToPromise<Promise<U>> {
    using Type = Promise<U>;
};
template <typename R>
using ToPromiseT = typename ToPromise<std::remove_cvref_t<R>>::Type;

template <typename T>
struct AllValue {
    using Type = std::vector<T>;
};
template <>
struct AllValue<void> {
    using Type = void;
};

}  // namespace detail

// A handle to a value that arrives later. Copies share one state; a handle is never empty (moving one
// copies it). Everything runs on the engine's main thread.
//
// Continuations (Then, Catch, Done) attached to a settled promise run at once, inside the attaching
// call; attached to a pending one they run in attach order inside the Resolve/Reject that settles it.
// Handlers are dropped when the promise settles, so a chain does not keep itself alive.
//
// Catch follows the common promise convention: it recovers from a rejection, and what the handler
// returns becomes the value of the returned promise.
//   - Promise<void>::Catch(h): h returns void (or Promise<void>); the result resolves when the source
//     resolves or when h returns.
//   - Promise<T>::Catch(h) with h returning T (or Promise<T>): the result is a Promise<T> holding the
//     source's value, or h's value when the source was rejected.
//   - Promise<T>::Catch(h) with h returning void: there is no value to give in the rejected case, so the
//     result is a Promise<void> and a resolved value is dropped.
// In every case a throw from h rejects the returned promise with what was thrown.
template <typename T>
class Promise {
    static constexpr bool IsVoid = std::is_void_v<T>;
    using Stored = std::conditional_t<IsVoid, detail::NoValue, std::optional<T>>;
    using ResolveArg = std::conditional_t<IsVoid, detail::NoValue, T>;
    using AllResult = Promise<typename detail::AllValue<T>::Type>;

    struct Shared {
        PromiseState state = PromiseState::Pending;
        [[no_unique_address]] Stored value{};
        std::exception_ptr error;
        // Continuations get the state as an argument: capturing it would make the promise own itself.
        std::vector<std::function<void(const Shared&)>> continuations;
        std::vector<std::function<void(float)>> progress;
    };

    template <typename>
    friend class Promise;

public:
    using ValueType = T;

    Promise() : _shared(std::make_shared<Shared>()) {}
    Promise(const Promise&) = default;
    Promise& operator=(const Promise&) = default;
    ~Promise() = default;

    static Promise Resolved(ResolveArg value) requires(!IsVoid) {
        Promise promise;
        promise.Resolve(std::move(value));
        return promise;
    }
    static Promise Resolved() requires IsVoid {
        Promise promise;
        promise.Resolve();
        return promise;
    }
    static Promise Rejected(std::exception_ptr error) {
        Promise promise;
        promise.Reject(std::move(error));
        return promise;
    }
    template <typename E>
    requires std::derived_from<std::remove_cvref_t<E>, std::exception>
    static Promise Rejected(E&& error) { return Rejected(std::make_exception_ptr(std::forward<E>(error))); }

    PromiseState CurState() const { return _shared->state; }
    // True when both handles refer to the same promise.
    bool operator==(const Promise& other) const { return _shared == other._shared; }

    void Resolve(ResolveArg value) requires(!IsVoid) {
        ThrowIfSettled("Resolve");
        _shared->value.emplace(std::move(value));
        Settle(PromiseState::Resolved);
    }
    void Resolve() requires IsVoid {
        ThrowIfSettled("Resolve");
        Settle(PromiseState::Resolved);
    }
    void Reject(std::exception_ptr error) {
        if (!error) throw std::invalid_argument("Promise::Reject: the error is empty");
        ThrowIfSettled("Reject");
        _shared->error = std::move(error);
        Settle(PromiseState::Rejected);
    }
    template <typename E>
    requires std::derived_from<std::remove_cvref_t<E>, std::exception>
    void Reject(E&& error) { Reject(std::make_exception_ptr(std::forward<E>(error))); }

    // Calls the progress handlers of a pending promise; does nothing once it is settled. A throw from a
    // handler reaches the caller.
    void ReportProgress(float progress) {
        auto shared = _shared;
        if (shared->state != PromiseState::Pending) return;
        // A handler may add handlers or settle the promise, so walk a copy and stop once settled.
        auto handlers = shared->progress;
        for (auto& handler : handlers) {
            if (shared->state != PromiseState::Pending) break;
            handler(progress);
        }
    }

    // Adds a progress handler to a pending promise. A settled promise will never report progress, so
    // the handler is not kept. Progress reported before the call is not replayed.
    Promise Progress(std::function<void(float)> handler) const {
        if (!handler) throw std::invalid_argument("Promise::Progress: the handler is empty");
        if (_shared->state == PromiseState::Pending) _shared->progress.push_back(std::move(handler));
        return *this;
    }

    // onResolved takes the value (or nothing) and returns nothing, a value, or a promise to follow. A
    // throw from it rejects the returned promise; a rejection of this promise passes through unchanged.
    template <typename OnResolved>
    auto Then(OnResolved onResolved) const {
        using Next = detail::ToPromiseT<ResolvedResult<OnResolved>>;
        Next next;
        ForwardProgress(next);
        AddContinuation([next, onResolved = std::move(onResolved)](const Shared& shared) mutable {
            if (shared.state == PromiseState::Resolved)
                SettleWith(next, [&]() -> decltype(auto) { return CallResolved(onResolved, shared); });
            else
                next.Reject(shared.error);
        });
        return next;
    }

    // As Then(onResolved), and onRejected(std::exception_ptr) handles a rejection instead of passing it
    // on. It must give what onResolved gives: nothing, a value convertible to it, or such a promise.
    template <typename OnResolved, typename OnRejected>
    auto Then(OnResolved onResolved, OnRejected onRejected) const {
        static_assert(std::is_invocable_v<OnRejected&, std::exception_ptr>,
                      "Promise::Then: the rejection handler must take a std::exception_ptr");
        using Next = detail::ToPromiseT<ResolvedResult<OnResolved>>;
        Next next;
        ForwardProgress(next);
        AddContinuation([next, onResolved = std::move(onResolved),
                         onRejected = std::move(onRejected)](const Shared& shared) mutable {
            if (shared.state == PromiseState::Resolved)
                SettleWith(next, [&]() -> decltype(auto) { return CallResolved(onResolved, shared); });
            else
                SettleWith(next, [&]() -> decltype(auto) { return std::invoke(onRejected, shared.error); });
        });
        return next;
    }

    // Recovers from a rejection; see the class comment for what the returned promise holds.
    template <typename OnRejected>
    auto Catch(OnRejected onRejected) const {
        static_assert(std::is_invocable_v<OnRejected&, std::exception_ptr>,
                      "Promise::Catch: the handler must take a std::exception_ptr");
        using Result = std::invoke_result_t<OnRejected&, std::exception_ptr>;
        using Next = std::conditional_t<IsVoid || std::is_same_v<detail::ToPromiseT<Result>, Promise<void>>,
                                        Promise<void>, Promise<T>>;
        Next next;
        ForwardProgress(next);
        AddContinuation([next, onRejected = std::move(onRejected)](const Shared& shared) mutable {
            if (shared.state == PromiseState::Rejected) {
                SettleWith(next, [&]() -> decltype(auto) { return std::invoke(onRejected, shared.error); });
            } else if constexpr (std::is_same_v<Next, Promise<void>>) {
                next.Resolve();
            } else {
                next.Resolve(*shared.value);
            }
        });
        return next;
    }

    // Ends the chain. A rejection that reaches it, or a throw from its handlers, raises
    // PromiseUnhandledException(); with onRejected given, a rejection goes to onRejected instead.
    void Done() const {
        AddContinuation([](const Shared& shared) {
            if (shared.state == PromiseState::Rejected) detail::RaiseUnhandledPromiseError(shared.error);
        });
    }
    template <typename OnResolved>
    void Done(OnResolved onResolved) const {
        Then(std::move(onResolved)).Done();
    }
    template <typename OnResolved, typename OnRejected>
    void Done(OnResolved onResolved, OnRejected onRejected) const {
        Then(std::move(onResolved), std::move(onRejected)).Done();
    }

    // Resolves when every promise has resolved (at once for an empty list), with the values in list
    // order for a typed promise; rejects with the first rejection. Reports the mean progress of the
    // members, a resolved member counting as 1.
    static AllResult All(std::vector<Promise> promises) {
        AllResult result;
        if (promises.empty()) {
            if constexpr (IsVoid)
                result.Resolve();
            else
                result.Resolve({});
            return result;
        }
        auto gather = std::make_shared<AllGather>();
        gather->result = result;
        gather->remaining = promises.size();
        gather->progress.assign(promises.size(), 0.0f);
        if constexpr (!IsVoid) gather->values.resize(promises.size());

        for (std::size_t i = 0; i < promises.size(); ++i) {
            Shared& member = *promises[i]._shared;
            if (member.state == PromiseState::Pending) {
                member.progress.push_back([gather, i](float progress) {
                    gather->progress[i] = progress;
                    gather->ReportMean();
                });
            }
            promises[i].AddContinuation([gather, i](const Shared& shared) { gather->Settle(i, shared); });
        }
        return result;
    }

private:
    // What All shares with the continuations of its members.
    struct AllGather {
        AllResult result;
        std::size_t remaining = 0;
        std::vector<float> progress;
        [[no_unique_address]] std::conditional_t<IsVoid, detail::NoValue, std::vector<Stored>> values;

        void ReportMean() {
            float sum = 0.0f;
            for (float p : progress) sum += p;
            result.ReportProgress(sum / static_cast<float>(progress.size()));
        }

        void Settle(std::size_t i, const Shared& shared) {
            if (result.CurState() != PromiseState::Pending) return;
            if (shared.state == PromiseState::Rejected) {
                result.Reject(shared.error);
                return;
            }
            if constexpr (!IsVoid) values[i] = shared.value;
            progress[i] = 1.0f;
            if (--remaining > 0) {
                ReportMean();
                return;
            }
            if constexpr (IsVoid) {
                result.Resolve();
            } else {
                std::vector<T> all;
                all.reserve(values.size());
                for (auto& value : values) all.push_back(std::move(*value));
                result.Resolve(std::move(all));
            }
        }
    };

    template <typename F>
    static decltype(auto) CallResolved(F& callback, const Shared& shared) {
        if constexpr (IsVoid) {
            static_assert(std::is_invocable_v<F&>,
                          "Promise<void>::Then: the callback must take no arguments");
            return std::invoke(callback);
        } else if constexpr (std::is_invocable_v<F&, const T&>) {
            return std::invoke(callback, *shared.value);
        } else {
            static_assert(std::is_invocable_v<F&>,
                          "Promise<T>::Then: the callback must take the promised value (or nothing)");
            return std::invoke(callback);
        }
    }
    template <typename F>
    using ResolvedResult = decltype(CallResolved(std::declval<F&>(), std::declval<const Shared&>()));

    // Settles next with what produce gives: nothing, a value, or a promise that next then follows. A
    // throw from produce rejects next.
    template <typename X, typename F>
    static void SettleWith(Promise<X>& next, F&& produce) {
        using R = decltype(produce());
        using Plain = std::remove_cvref_t<R>;
        if constexpr (std::is_void_v<R>) {
            static_assert(std::is_void_v<X>, "Promise: a handler returns nothing where a value is needed");
            try {
                produce();
            } catch (...) {
                next.Reject(std::current_exception());
                return;
            }
            next.Resolve();
        } else if constexpr (detail::IsPromise<Plain>::value) {
            static_assert(std::is_same_v<typename Plain::ValueType, X>,
                          "Promise: a handler returns a promise of another type than the chain");
            std::optional<Plain> inner;
            try {
                inner.emplace(produce());
            } catch (...) {
                next.Reject(std::current_exception());
                return;
            }
            inner->Follow(next);
        } else {
            static_assert(!std::is_void_v<X> && std::is_convertible_v<R, X>,
                          "Promise: a handler returns a value that does not fit the chain");
            std::optional<std::conditional_t<std::is_void_v<X>, detail::NoValue, X>> result;
            try {
                result.emplace(produce());
            } catch (...) {
                next.Reject(std::current_exception());
                return;
            }
            next.Resolve(std::move(*result));
        }
    }

    // next settles as this promise does and receives its progress.
    void Follow(Promise next) const {
        if (next == *this) {
            // It would wait for itself forever.
            next.Reject(std::logic_error("Promise: a callback returned the promise that waits for it"));
            return;
        }
        ForwardProgress(next);
        AddContinuation([next](const Shared& shared) mutable {
            if (shared.state == PromiseState::Rejected) {
                next.Reject(shared.error);
            } else if constexpr (IsVoid) {
                next.Resolve();
            } else {
                next.Resolve(*shared.value);
            }
        });
    }

    template <typename X>
    void ForwardProgress(Promise<X> next) const {
        if (_shared->state != PromiseState::Pending) return;
        _shared->progress.push_back([next](float progress) mutable { next.ReportProgress(progress); });
    }

    void AddContinuation(std::function<void(const Shared&)> continuation) const {
        auto shared = _shared;
        if (shared->state == PromiseState::Pending)
            shared->continuations.push_back(std::move(continuation));
        else
            continuation(*shared);
    }

    void ThrowIfSettled(const char* attempt) const {
        if (_shared->state == PromiseState::Pending) return;
        throw std::logic_error(std::string("Promise::") + attempt + ": the promise is already " +
                               (_shared->state == PromiseState::Resolved ? "resolved" : "rejected"));
    }

    void Settle(PromiseState state) {
        auto shared = _shared;
        shared->state = state;
        shared->progress.clear();
        auto continuations = std::move(shared->continuations);
        shared->continuations.clear();
        // One failing continuation must not cost the others their turn; the first error is rethrown.
        std::exception_ptr firstError;
        for (auto& continuation : continuations) {
            try {
                continuation(*shared);
            } catch (...) {
                if (!firstError) firstError = std::current_exception();
            }
        }
        if (firstError) std::rethrow_exception(firstError);
    }

    std::shared_ptr<Shared> _shared;
};

}  // namespace engine
