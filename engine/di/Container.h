// engine/di: the dependency-injection container the game is composed with. Single-instance bindings
// from a new object, an instance or a factory, bound as interfaces and/or self, lazy or not, with an
// execution order; objects taking the roles IInitializable, ITickable and IDisposable are driven by
// Start, Tick and Dispose. Injection calls Construct(...) (or an InjectConstructor) with every argument
// resolved here first, then in the parent container.
// Configured by bindings (Bind, BindInterfacesTo, BindFactory). Depends on log only: the engine ties
// containers into its frame through engine/context.
// Parts: Container; the binders (ContractBuilder, BindingBuilder) filling a DiBinding; DiError for
// every fault; InjectTraits reading a class's injection points; PlaceholderFactory.

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/di/DiBinding.h"
#include "engine/di/DiError.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/InjectConstructor.h"
#include "engine/di/InjectTraits.h"
#include "engine/di/PlaceholderFactory.h"
#include "engine/di/TypeName.h"

namespace engine {

class Log;
template <typename Impl>
class BindingBuilder;
template <typename Contract>
class ContractBuilder;

// The game's dependency-injection container. Bindings are single-instance; resolution looks here
// first, then up the parent chain. Start creates what must exist, injects queued objects and
// initialises; Tick ticks; Dispose disposes in reverse. Only objects bound "as interfaces" take part
// in those roles, and a child never drives its parent's objects. Main thread only. A parent must
// outlive its children.
class Container {
public:
    explicit Container(Container* parent = nullptr);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    Container* Parent() const { return _parent; }
    // Where a failing Dispose run by the destructor is reported (stderr without one). Children use
    // their parent's log unless given their own.
    void SetLog(Log* log) { _log = log; }

    // Binds Contract alone; the object is injected but never initialised, ticked or disposed.
    template <typename Contract>
    ContractBuilder<Contract> Bind();
    // Binds Impl under the interfaces listed; it takes part in the roles it implements.
    template <typename Impl, typename... Interfaces>
    BindingBuilder<Impl> BindInterfacesTo();
    // As BindInterfacesTo, and Impl itself is a contract too.
    template <typename Impl, typename... Interfaces>
    BindingBuilder<Impl> BindInterfacesAndSelfTo();
    // TFactory (single instance) makes a new injected T on every Create.
    template <typename T, typename TFactory>
    void BindFactory();
    // Initialise/tick order for every binding here whose Impl is T or derives from T (default 0).
    // The entry for the most derived type wins; a child without a matching entry uses its parent's.
    template <typename T>
    void BindExecutionOrder(int order);

    template <typename T>
    T& Resolve();
    template <typename T>
    std::shared_ptr<T> ResolveShared();
    // nullptr when nothing binds T; still throws when a bound T cannot be made.
    template <typename T>
    T* TryResolve();
    // Every binding of T: this container's in binding order, then the parent's.
    template <typename T>
    std::vector<T*> ResolveAll();
    template <typename T>
    bool HasBinding();

    // Calls the object's Construct now, with its arguments resolved here.
    template <typename T>
    void Inject(T& object);
    // Calls the object's Construct during Start, before any Initialize, in queue order (at once when
    // Start has run). The shared form keeps the object alive until Dispose.
    template <typename T>
    void QueueForInject(T& object);
    template <typename T>
    void QueueForInject(std::shared_ptr<T> object);

    // An exception from an Initialize or Tick propagates and the rest are skipped for that call;
    // after a failed Start the container still counts as started, so what it made gets disposed.
    void Start();
    void Tick();
    // Runs once; later calls do nothing. Every Dispose is called even when one throws; then one
    // DiError names each object whose Dispose failed.
    void Dispose();

    bool IsStarted() const { return _started; }
    bool IsDisposed() const { return _disposed; }

private:
    template <typename Contract>
    friend class ContractBuilder;

    struct Frame {
        const std::string* name;
        const DiBinding* binding;  // null for objects that are not bindings (queued, factory-made)
    };
    struct FrameGuard {
        std::vector<Frame>& stack;
        FrameGuard(std::vector<Frame>& s, const std::string* name, const DiBinding* binding) : stack(s) {
            stack.push_back({name, binding});
        }
        ~FrameGuard() { stack.pop_back(); }
        FrameGuard(const FrameGuard&) = delete;
        FrameGuard& operator=(const FrameGuard&) = delete;
    };
    struct OrderEntry {
        std::type_index type;
        const std::string* name;
        int order;
        void (*throwSelf)();
        bool (*catches)(void (*thrower)());
    };
    struct Queued {
        std::function<void()> inject;
        std::shared_ptr<void> keepAlive;
    };

    template <typename T>
    static void ThrowPointer() {
        throw static_cast<T*>(nullptr);
    }
    // Whether the thrower's pointer converts to T*: the one run-time test of "derives from T"
    // between two types that are only known at different call sites.
    template <typename T>
    static bool CatchesPointer(void (*thrower)()) {
        try {
            thrower();
        } catch (T*) {
            return true;
        } catch (...) {
        }
        return false;
    }
    template <typename Impl, typename Contract>
    static std::shared_ptr<void> CastTo(const std::shared_ptr<void>& impl) {
        return std::static_pointer_cast<Contract>(std::static_pointer_cast<Impl>(impl));
    }
    template <typename Impl, typename Role>
    static Role* AsRole(void* impl) {
        return static_cast<Impl*>(impl);
    }

    template <typename Impl>
    static void ConfigureImpl(DiBinding& binding, bool roles);
    template <typename Contract, typename Impl>
    static void Retarget(DiBinding& binding);
    template <typename Impl, typename Contract>
    static void AddContract(DiBinding& binding, bool exclusive) {
        binding.contracts.push_back(
            {typeid(Contract), &TypeName<Contract>(), &CastTo<Impl, Contract>, exclusive});
    }
    template <typename Impl, typename... Interfaces>
    BindingBuilder<Impl> BindInterfaces(bool self);

    template <typename T>
    std::unique_ptr<T> CreateNew();
    template <typename T, typename... Args>
    std::unique_ptr<T> ConstructInjected(InjectConstructor<Args...>*);
    template <typename T>
    void InjectMethod(T& object);
    template <typename T, typename Method, typename... Args>
    void CallConstruct(T& object, Method method, std::tuple<Args...>*);
    template <typename A>
    typename di_detail::ArgStorage<A>::Type ResolveArgument();
    template <typename T>
    std::unique_ptr<T> CreateForFactory();

    void EnsureUsable(const char* action, const std::string& name) const;
    void EnsureBindable(const std::string& name) const;
    DiBinding& Commit(std::unique_ptr<DiBinding> binding);
    std::shared_ptr<void> ResolveErased(std::type_index type, const std::string& name, bool required);
    std::vector<void*> ResolveAllErased(std::type_index type, const std::string& name);
    bool HasBindingErased(std::type_index type) const;
    std::shared_ptr<void> Instantiate(DiBinding& binding);
    void AddOrder(OrderEntry entry);
    // Cached in the binding: each "derives from" test throws and catches, so it runs once per binding.
    int OrderOf(DiBinding& binding) const;
    int FindOrder(const DiBinding& binding) const;
    std::vector<DiBinding*> SortedRoleBindings() const;
    std::string Requester() const;
    std::string MissingSourceMessage(const DiBinding& binding) const;
    std::string CycleMessage(const DiBinding& binding) const;
    void ReleaseInstances();
    Log* FindLog() const;

    Container* _parent;
    Log* _log = nullptr;
    std::vector<Frame> _ownStack;
    std::vector<Frame>* _stack;  // shared by a whole container tree, for "required by" and cycles
    std::vector<std::unique_ptr<DiBinding>> _bindings;
    std::unordered_map<std::type_index, std::vector<DiBinding*>> _byContract;
    std::vector<OrderEntry> _orders;
    std::vector<DiBinding*> _created;  // in creation order
    std::vector<Queued> _queue;
    std::vector<std::shared_ptr<void>> _keptAlive;
    std::vector<ITickable*> _tickables;
    bool _started = false;
    bool _disposing = false;
    bool _disposed = false;
    // Factories hold a weak reference, so one outliving its container fails with a clear error.
    std::shared_ptr<char> _life = std::make_shared<char>();
};

template <typename Impl>
void Container::ConfigureImpl(DiBinding& binding, bool roles) {
    binding.implType = typeid(Impl);
    binding.implName = &TypeName<Impl>();
    binding.throwImpl = &ThrowPointer<Impl>;
    // A plain Bind leaves these null: such an object takes part in no role.
    binding.asInitializable = nullptr;
    binding.asTickable = nullptr;
    binding.asDisposable = nullptr;
    if (roles) {
        if constexpr (std::is_base_of_v<IInitializable, Impl>)
            binding.asInitializable = &AsRole<Impl, IInitializable>;
        if constexpr (std::is_base_of_v<ITickable, Impl>) binding.asTickable = &AsRole<Impl, ITickable>;
        if constexpr (std::is_base_of_v<IDisposable, Impl>) binding.asDisposable = &AsRole<Impl, IDisposable>;
    }
    if constexpr (di_detail::ContainerConstructible<Impl>) {
        binding.source = [](Container& container) -> std::shared_ptr<void> {
            return std::shared_ptr<Impl>(container.CreateNew<Impl>());
        };
        binding.missingSource.clear();
    } else {
        binding.source = nullptr;
        if constexpr (std::is_abstract_v<Impl>)
            binding.missingSource = "'" + TypeName<Impl>() + "' is abstract";
        else
            binding.missingSource =
                "'" + TypeName<Impl>() + "' has no default constructor and declares no Inject constructor";
    }
}

template <typename Contract, typename Impl>
void Container::Retarget(DiBinding& binding) {
    if (binding.explicitSource)
        throw DiError("To<'" + TypeName<Impl>() + "'>() after a source was given for '" +
                      TypeName<Contract>() + "'");
    ConfigureImpl<Impl>(binding, false);
    binding.contracts.front().cast = &CastTo<Impl, Contract>;
}

template <typename Contract>
ContractBuilder<Contract> Container::Bind() {
    static_assert(std::is_class_v<Contract> && std::is_same_v<Contract, std::remove_cv_t<Contract>>,
                  "Bind<Contract>(): Contract must be a class type without const/volatile");
    EnsureBindable(TypeName<Contract>());
    auto binding = std::make_unique<DiBinding>();
    ConfigureImpl<Contract>(*binding, false);
    AddContract<Contract, Contract>(*binding, true);
    return ContractBuilder<Contract>(Commit(std::move(binding)));
}

template <typename Impl, typename... Interfaces>
BindingBuilder<Impl> Container::BindInterfaces(bool self) {
    static_assert(std::is_class_v<Impl> && std::is_same_v<Impl, std::remove_cv_t<Impl>>,
                  "the bound Impl must be a class type without const/volatile");
    static_assert((std::is_base_of_v<Interfaces, Impl> && ...),
                  "every listed interface must be a base of Impl");
    EnsureBindable(TypeName<Impl>());
    auto binding = std::make_unique<DiBinding>();
    ConfigureImpl<Impl>(*binding, true);
    (AddContract<Impl, Interfaces>(*binding, false), ...);
    if (self) AddContract<Impl, Impl>(*binding, true);
    return BindingBuilder<Impl>(Commit(std::move(binding)));
}

template <typename Impl, typename... Interfaces>
BindingBuilder<Impl> Container::BindInterfacesTo() {
    return BindInterfaces<Impl, Interfaces...>(false);
}

template <typename Impl, typename... Interfaces>
BindingBuilder<Impl> Container::BindInterfacesAndSelfTo() {
    return BindInterfaces<Impl, Interfaces...>(true);
}

template <typename T, typename TFactory>
void Container::BindFactory() {
    static_assert(std::is_base_of_v<PlaceholderFactory<T>, TFactory>,
                  "BindFactory<T, TFactory>(): TFactory must derive from engine::PlaceholderFactory<T>");
    static_assert(
        di_detail::ContainerConstructible<T>,
        "BindFactory<T, TFactory>(): T must be default-constructible or declare an Inject constructor");
    static_assert(di_detail::ContainerConstructible<TFactory>,
                  "BindFactory<T, TFactory>(): TFactory must be default-constructible or declare an Inject "
                  "constructor");
    EnsureBindable(TypeName<TFactory>());
    auto binding = std::make_unique<DiBinding>();
    ConfigureImpl<TFactory>(*binding, false);
    AddContract<TFactory, TFactory>(*binding, true);
    binding->source = [](Container& container) -> std::shared_ptr<void> {
        std::shared_ptr<TFactory> factory(container.CreateNew<TFactory>());
        std::weak_ptr<char> life = container._life;
        static_cast<PlaceholderFactory<T>&>(*factory)._create = [&container, life]() -> std::unique_ptr<T> {
            if (life.expired())
                throw DiError("Factory of '" + TypeName<T>() + "' used after its container was destroyed");
            return container.CreateForFactory<T>();
        };
        return factory;
    };
    Commit(std::move(binding));
}

template <typename T>
void Container::BindExecutionOrder(int order) {
    EnsureBindable(TypeName<T>());
    AddOrder(OrderEntry{typeid(T), &TypeName<T>(), order, &ThrowPointer<T>, &CatchesPointer<T>});
}

template <typename T>
std::shared_ptr<T> Container::ResolveShared() {
    static_assert(std::is_class_v<T>, "Resolve<T>(): T must be a class type");
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Container>) {
        EnsureUsable("resolve", TypeName<T>());
        return std::shared_ptr<T>(std::shared_ptr<void>(), this);
    } else {
        return std::static_pointer_cast<T>(ResolveErased(typeid(T), TypeName<T>(), true));
    }
}

template <typename T>
T& Container::Resolve() {
    return *ResolveShared<T>();
}

template <typename T>
T* Container::TryResolve() {
    static_assert(std::is_class_v<T>, "TryResolve<T>(): T must be a class type");
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Container>) {
        return &Resolve<T>();
    } else {
        return static_cast<T*>(ResolveErased(typeid(T), TypeName<T>(), false).get());
    }
}

template <typename T>
std::vector<T*> Container::ResolveAll() {
    static_assert(std::is_class_v<T>, "ResolveAll<T>(): T must be a class type");
    std::vector<T*> all;
    for (void* object : ResolveAllErased(typeid(T), TypeName<T>())) all.push_back(static_cast<T*>(object));
    return all;
}

template <typename T>
bool Container::HasBinding() {
    EnsureUsable("look up", TypeName<T>());
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Container>)
        return true;
    else
        return HasBindingErased(typeid(T));
}

template <typename T>
void Container::Inject(T& object) {
    EnsureUsable("inject", TypeName<T>());
    FrameGuard frame(*_stack, &TypeName<T>(), nullptr);
    InjectMethod(object);
}

template <typename T>
void Container::QueueForInject(T& object) {
    EnsureUsable("queue", TypeName<T>());
    if (_started) {
        Inject(object);
        return;
    }
    _queue.push_back({[this, &object] { Inject(object); }, nullptr});
}

template <typename T>
void Container::QueueForInject(std::shared_ptr<T> object) {
    if (!object) throw DiError("QueueForInject got a null '" + TypeName<T>() + "'");
    EnsureUsable("queue", TypeName<T>());
    T& target = *object;
    if (_started) {
        _keptAlive.push_back(std::move(object));
        Inject(target);
        return;
    }
    _queue.push_back({[this, &target] { Inject(target); }, std::move(object)});
}

template <typename T>
std::unique_ptr<T> Container::CreateNew() {
    std::unique_ptr<T> object;
    if constexpr (di_detail::DeclaresInjectConstructor<T>) {
        static_assert(di_detail::IsInjectConstructor<typename T::Inject>::value,
                      "a class's Inject alias must name engine::InjectConstructor<Args...>");
        object = ConstructInjected<T>(static_cast<typename T::Inject*>(nullptr));
    } else {
        object = std::make_unique<T>();
    }
    InjectMethod(*object);
    return object;
}

template <typename T, typename... Args>
std::unique_ptr<T> Container::ConstructInjected(InjectConstructor<Args...>*) {
    static_assert(std::is_constructible_v<T, Args...>,
                  "the class has no constructor taking the arguments its Inject alias lists");
    // Braced initialisation resolves the arguments left to right.
    std::tuple<typename di_detail::ArgStorage<Args>::Type...> args{ResolveArgument<Args>()...};
    return std::apply([](auto&... resolved) { return std::make_unique<T>(resolved...); }, args);
}

template <typename T>
void Container::InjectMethod(T& object) {
    if constexpr (di_detail::HasConstruct<T>) {
        using Method = decltype(&T::Construct);
        CallConstruct(object, &T::Construct,
                      static_cast<typename di_detail::MemberArgs<Method>::Type*>(nullptr));
    } else {
        static_assert(!di_detail::NamesConstruct<T>,
                      "Construct must be a single public non-template member function (no overloads)");
    }
}

template <typename T, typename Method, typename... Args>
void Container::CallConstruct(T& object, Method method, std::tuple<Args...>*) {
    std::tuple<typename di_detail::ArgStorage<Args>::Type...> args{ResolveArgument<Args>()...};
    std::apply([&](auto&... resolved) { (object.*method)(resolved...); }, args);
}

template <typename A>
typename di_detail::ArgStorage<A>::Type Container::ResolveArgument() {
    using Storage = di_detail::ArgStorage<A>;
    using Resolved = typename Storage::Resolved;
    if constexpr (std::is_pointer_v<typename Storage::Type>)
        return &Resolve<Resolved>();
    else if constexpr (di_detail::IsSharedPtr<typename Storage::Type>::value)
        return ResolveShared<Resolved>();
    else
        return Resolve<Resolved>();
}

template <typename T>
std::unique_ptr<T> Container::CreateForFactory() {
    EnsureUsable("create", TypeName<T>());
    FrameGuard frame(*_stack, &TypeName<T>(), nullptr);
    return CreateNew<T>();
}

}  // namespace engine

// The binders need the complete Container; included here so that Container.h is all a user needs.
#include "engine/di/BindingBuilder.h"
#include "engine/di/ContractBuilder.h"
