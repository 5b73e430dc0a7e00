#pragma once

#include <memory>
#include <tuple>
#include <type_traits>

#include "engine/di/InjectConstructor.h"

// Compile-time helpers the container uses to read a class's injection points.
namespace engine::di_detail {

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename T>
struct IsInjectConstructor : std::false_type {};
template <typename... Args>
struct IsInjectConstructor<InjectConstructor<Args...>> : std::true_type {};

template <typename T>
concept DeclaresInjectConstructor = requires {
    typename T::Inject;
};

// Whether the container can make a T by itself (no FromInstance / FromMethod needed).
template <typename T>
concept ContainerConstructible = std::is_class_v<T> && !std::is_abstract_v<T> &&
                                 (DeclaresInjectConstructor<T> || std::is_default_constructible_v<T>);

// Argument list of a member function pointer.
template <typename M>
struct MemberArgs;
template <typename R, typename C, typename... A>
struct MemberArgs<R (C::*)(A...)> {
    using Type = std::tuple<A...>;
};
template <typename R, typename C, typename... A>
struct MemberArgs<R (C::*)(A...) const> {
    using Type = std::tuple<A...>;
};
template <typename R, typename C, typename... A>
struct MemberArgs<R (C::*)(A...) noexcept> {
    using Type = std::tuple<A...>;
};
template <typename R, typename C, typename... A>
struct MemberArgs<R (C::*)(A...) const noexcept> {
    using Type = std::tuple<A...>;
};

template <typename T>
concept HasConstruct = requires {
    &T::Construct;
}
&&std::is_member_function_pointer_v<decltype(&T::Construct)>;

// Any member named Construct at all, overloaded or templated ones included: looking the name up in a
// class that also inherits a probe member of that name is ambiguous exactly when T declares one.
struct ConstructProbe {
    void Construct();
};
template <typename T>
struct ConstructProbeOf : T, ConstructProbe {};
template <typename T>
concept NamesConstruct = std::is_class_v<T> && !std::is_final_v<T> && !requires {
    &ConstructProbeOf<T>::Construct;
};

// How a resolved argument is held until the call: references stay references, pointers stay
// pointers, shared pointers are held by value so `const std::shared_ptr<T>&` parameters bind to a
// living object.
template <typename A, typename D = std::remove_cvref_t<A>>
struct ArgStorage {
    static_assert(std::is_lvalue_reference_v<A> && std::is_class_v<D>,
                  "an injected argument must be T&, const T&, T* or std::shared_ptr<T> of a class T");
    using Resolved = D;
    using Type = D&;
};
template <typename A, typename P>
struct ArgStorage<A, P*> {
    static_assert(std::is_class_v<P>, "an injected pointer argument must point to a class");
    using Resolved = std::remove_cv_t<P>;
    using Type = Resolved*;
};
template <typename A, typename P>
struct ArgStorage<A, std::shared_ptr<P>> {
    static_assert(std::is_class_v<P>, "an injected std::shared_ptr argument must hold a class");
    using Resolved = std::remove_cv_t<P>;
    using Type = std::shared_ptr<Resolved>;
};

}  // namespace engine::di_detail
