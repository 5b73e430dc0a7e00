/*
 * Does the work behind the container's templates on type-erased data: contracts are type_index
 * keys and objects are void pointers. Commit records bindings under their contracts, ResolveErased
 * finds one by walking up the parents, and Instantiate creates its object once, re-entering
 * resolution for the dependencies. Those nested calls share one stack of frames, from which the
 * error messages read who asked for what. Start freezes the bindings, creates, injects and
 * initialises; Tick works from the list Start built; Dispose sorts again, because lazy objects may
 * have appeared since, and then releases everything.
 */
#include "engine/di/Container.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/log/Log.h"

namespace engine {

namespace {

std::string JoinNames(const std::vector<const std::string*>& names) {
    std::string joined;
    for (const std::string* name : names) {
        if (!joined.empty()) joined += " -> ";
        joined += *name;
    }
    return joined;
}

// Keeps the first entry for each role pointer, so one object reached through two bindings is
// initialised, ticked or disposed once, at the place of its earliest binding in the sorted list.
template <typename Role>
void AddOnce(std::vector<std::pair<Role*, const std::string*>>& list, Role* role, const std::string* name) {
    auto same = [role](const auto& entry) { return entry.first == role; };
    if (std::none_of(list.begin(), list.end(), same)) list.emplace_back(role, name);
}

}  // namespace

// A child borrows its parent's stack pointer, so every container of a tree ends up on the root's
// _ownStack, and a cycle or a "required by" can be followed across containers.
Container::Container(Container* parent) : _parent(parent), _stack(parent ? parent->_stack : &_ownStack) {}

// A container that never started skips Dispose and only frees what was resolved. Failures are
// reported rather than thrown, since an exception leaving a destructor ends the program.
Container::~Container() {
    if (_started && !_disposed && !_disposing) {
        try {
            Dispose();
        } catch (...) {
            std::string text = "Container destroyed: " + DescribeException(std::current_exception());
            if (Log* log = FindLog())
                log->Exception(text);
            else
                std::fprintf(stderr, "%s\n", text.c_str());
        }
    }
    // Expires the factories' weak references before any object is destroyed, so a factory called
    // from here on throws instead of using this container.
    _life.reset();
    ReleaseInstances();
}

// Tests _disposed alone, so objects can still resolve from the container while their own Dispose
// is running.
void Container::EnsureUsable(const char* action, const std::string& name) const {
    if (!_disposed) return;
    std::string what = name.empty() ? std::string(action) : std::string(action) + " '" + name + "'";
    throw DiError("Cannot " + what + ": the container was disposed");
}

void Container::EnsureBindable(const std::string& name) const {
    EnsureUsable("bind", name);
    if (_started || _disposing)
        throw DiError("Cannot bind '" + name +
                      "' after Start: bindings are fixed once the container has started");
}

// Takes ownership of the binding. The returned reference and the raw pointers in _byContract stay
// valid as _bindings grows, because only the unique_ptrs move. Just this container is searched for
// clashes, so a child may bind a contract its parent already has and thereby hide it.
DiBinding& Container::Commit(std::unique_ptr<DiBinding> binding) {
    // Every contract is checked before any is registered, so a refused binding leaves nothing behind.
    for (std::size_t i = 0; i < binding->contracts.size(); ++i) {
        const DiBinding::Contract& contract = binding->contracts[i];
        for (std::size_t j = 0; j < i; ++j) {
            if (binding->contracts[j].type == contract.type)
                throw DiError("'" + *contract.name + "' is listed twice in the binding of '" +
                              *binding->implName + "'");
        }
        auto found = _byContract.find(contract.type);
        if (found == _byContract.end() || found->second.empty()) continue;
        // One exclusive side is enough to clash. Two BindInterfacesTo calls may share an
        // interface, as both register it as non-exclusive, but a Bind of that same interface is
        // refused whether it comes before or after them.
        bool clash = contract.exclusive;
        for (const DiBinding* other : found->second) {
            for (const DiBinding::Contract& theirs : other->contracts)
                if (theirs.type == contract.type && theirs.exclusive) clash = true;
        }
        if (clash)
            throw DiError("Duplicate binding: '" + *contract.name +
                          "' is already bound in this container (to '" + *found->second.front()->implName +
                          "')");
    }
    binding->index = _bindings.size();
    for (const DiBinding::Contract& contract : binding->contracts)
        _byContract[contract.type].push_back(binding.get());
    _bindings.push_back(std::move(binding));
    return *_bindings.back();
}

// Must be called before the requested object gets its own frame: the top of the stack is then the
// object whose dependency is being resolved. An empty stack means a direct call from outside.
std::string Container::Requester() const {
    return _stack->empty() ? std::string("Resolve") : *_stack->back().name;
}

// The nearest container with a binding decides, and a parent's binding is created by the parent,
// so its dependencies are never looked up in the child. Null comes back only when nothing is bound
// and required is false; an ambiguous or failing binding throws either way.
std::shared_ptr<void> Container::ResolveErased(std::type_index type, const std::string& name, bool required) {
    for (Container* container = this; container; container = container->_parent) {
        container->EnsureUsable("resolve", name);
        auto found = container->_byContract.find(type);
        if (found == container->_byContract.end() || found->second.empty()) continue;
        const std::vector<DiBinding*>& bindings = found->second;
        if (bindings.size() > 1) {
            std::string list;
            for (const DiBinding* binding : bindings)
                list.append(list.empty() ? "'" : ", '").append(*binding->implName).append("'");
            std::string message = "'";
            message.append(name).append("' has ").append(std::to_string(bindings.size()));
            message.append(" bindings in one container (").append(list);
            message.append("); use ResolveAll or bind it once (required by '")
                .append(Requester())
                .append("')");
            throw DiError(message);
        }
        DiBinding& binding = *bindings.front();
        // The instance is held as a pointer to its Impl. The cast moves it to the contract's
        // subobject, which may lie at another address, so that the caller's static_cast from void
        // is valid.
        return binding.CastFor(type)(container->Instantiate(binding));
    }
    if (!required) return nullptr;
    std::string message = "No binding for '" + name + "' (required by '" + Requester() + "'";
    // With A creating B and B asking for an unbound C, the message reads "No binding for 'C'
    // (required by 'B'; creating A -> B)". A single frame is left out, as it would only repeat the
    // requester.
    if (_stack->size() > 1) {
        std::vector<const std::string*> path;
        for (const Frame& frame : *_stack) path.push_back(frame.name);
        message += "; creating " + JoinNames(path);
    }
    throw DiError(message + ")");
}

// Creates each object not made yet. The raw pointers outlive the temporary shared_ptr because the
// binding keeps its own share until the instances are released.
std::vector<void*> Container::ResolveAllErased(std::type_index type, const std::string& name) {
    std::vector<void*> all;
    for (Container* container = this; container; container = container->_parent) {
        container->EnsureUsable("resolve", name);
        auto found = container->_byContract.find(type);
        if (found == container->_byContract.end()) continue;
        // Copied: creating one binding never adds bindings, but keep the loop independent of that.
        std::vector<DiBinding*> bindings = found->second;
        for (DiBinding* binding : bindings)
            all.push_back(binding->CastFor(type)(container->Instantiate(*binding)).get());
    }
    return all;
}

// Looks at registrations only and creates nothing, so true does not promise that resolving works:
// two bindings of the type in one container also give true.
bool Container::HasBindingErased(std::type_index type) const {
    for (const Container* container = this; container; container = container->_parent) {
        auto found = container->_byContract.find(type);
        if (found != container->_byContract.end() && !found->second.empty()) return true;
    }
    return false;
}

std::shared_ptr<void> Container::Instantiate(DiBinding& binding) {
    if (binding.instance) return binding.instance;
    // The flag is still set only if the binding's own source, directly or through others, has
    // asked for it again.
    if (binding.creating) throw DiError(CycleMessage(binding));
    if (!binding.source) throw DiError(MissingSourceMessage(binding));
    FrameGuard frame(*_stack, binding.implName, &binding);
    binding.creating = true;
    // Clears the flag on an exception as well; otherwise a later attempt to create the object
    // would be reported as a cycle.
    struct Reset {
        DiBinding& binding;
        ~Reset() { binding.creating = false; }
    } reset{binding};
    std::shared_ptr<void> object = binding.source(*this);
    if (!object) throw DiError("The source of '" + *binding.implName + "' gave no object");
    binding.instance = std::move(object);
    // Recorded after the source returns, so dependencies created on the way stand before the
    // object that needed them. ReleaseInstances relies on this order.
    _created.push_back(&binding);
    return binding.instance;
}

std::string Container::MissingSourceMessage(const DiBinding& binding) const {
    return "Binding of '" + binding.ContractName() + "' has no source: " + binding.missingSource +
           "; bind a concrete class with To<Impl>() or give FromInstance / FromMethod";
}

std::string Container::CycleMessage(const DiBinding& binding) const {
    const std::vector<Frame>& stack = *_stack;
    // Drops the frames that only led to the cycle. With A, B, C on the stack and C asking for B,
    // the path starts at B and reads "B -> C -> B".
    std::size_t first = 0;
    while (first < stack.size() && stack[first].binding != &binding) ++first;
    if (first == stack.size()) first = 0;
    std::vector<const std::string*> path;
    for (std::size_t i = first; i < stack.size(); ++i) path.push_back(stack[i].name);
    path.push_back(binding.implName);
    return "Dependency cycle: " + JoinNames(path);
}

// One entry per type also matters to FindOrder: two entries can then never override each other, so
// at least one match is always left.
void Container::AddOrder(OrderEntry entry) {
    for (const OrderEntry& existing : _orders) {
        if (existing.type == entry.type)
            throw DiError("Execution order of '" + *entry.name + "' is already set in this container");
    }
    _orders.push_back(entry);
}

// Nothing is cached when FindOrder throws, so an ambiguity that stopped Start shows up again in
// Dispose, which has a fallback for it.
int Container::OrderOf(DiBinding& binding) const {
    if (!binding.order) binding.order = FindOrder(binding);
    return *binding.order;
}

// The nearest container with any matching entry decides alone; entries further up are not weighed
// against it. Without a match the order is 0, so negative orders run ahead of unordered objects.
int Container::FindOrder(const DiBinding& binding) const {
    for (const Container* container = this; container; container = container->_parent) {
        std::vector<const OrderEntry*> matches;
        for (const OrderEntry& entry : container->_orders)
            if (entry.catches(binding.throwImpl)) matches.push_back(&entry);
        if (matches.empty()) continue;
        // An entry for a base gives way to one for a class derived from it.
        std::vector<const OrderEntry*> best;
        // With Base at 10 and Derived at -5, a binding whose class derives from Derived matches
        // both. Base's entry catches Derived's thrown pointer and drops out, giving -5. Entries
        // for two unrelated interfaces both survive and throw, even when their numbers are equal.
        for (const OrderEntry* entry : matches) {
            bool overridden = std::any_of(matches.begin(), matches.end(), [entry](const OrderEntry* other) {
                return other != entry && entry->catches(other->throwSelf);
            });
            if (!overridden) best.push_back(entry);
        }
        if (best.size() > 1) {
            std::string list;
            for (const OrderEntry* entry : best)
                list +=
                    (list.empty() ? "'" : ", '") + *entry->name + "' (" + std::to_string(entry->order) + ")";
            throw DiError("Execution order of '" + *binding.implName + "' is ambiguous: " + list +
                          " all apply");
        }
        return best.front()->order;
    }
    return 0;
}

// Skips bindings without an instance, so asking for the order never creates a lazy object.
std::vector<DiBinding*> Container::SortedRoleBindings() const {
    std::vector<std::pair<int, DiBinding*>> keyed;
    for (const auto& binding : _bindings) {
        if (binding->HasRole() && binding->instance) keyed.emplace_back(OrderOf(*binding), binding.get());
    }
    // _bindings is in binding order, so a stable sort keeps it among equal orders.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DiBinding*> sorted;
    sorted.reserve(keyed.size());
    for (const auto& entry : keyed) sorted.push_back(entry.second);
    return sorted;
}

void Container::Start() {
    EnsureUsable("start", "");
    if (_started) throw DiError("Container::Start called twice");
    // Checked before _started is set, so a missing source leaves the container unstarted, with
    // nothing created by Start and still open for bindings.
    for (const auto& binding : _bindings)
        if (!binding->source) throw DiError(MissingSourceMessage(*binding));
    // Set before the first object is created: sources can no longer add bindings while _bindings
    // is being walked, QueueForInject now injects at once, and a failure further down still gets
    // disposed by the destructor.
    _started = true;

    for (const auto& binding : _bindings) {
        if (binding->nonLazy || binding->asInitializable || binding->asTickable) Instantiate(*binding);
    }

    std::vector<Queued> queue;
    queue.swap(_queue);
    // All shared objects move to _keptAlive before the first inject runs. The local queue dies if
    // an inject throws, but these objects have to last until Dispose.
    for (const Queued& queued : queue)
        if (queued.keepAlive) _keptAlive.push_back(queued.keepAlive);
    for (const Queued& queued : queue) queued.inject();

    std::vector<std::pair<IInitializable*, const std::string*>> initializables;
    std::vector<std::pair<ITickable*, const std::string*>> tickables;
    for (DiBinding* binding : SortedRoleBindings()) {
        void* object = binding->instance.get();
        if (binding->asInitializable)
            AddOnce(initializables, binding->asInitializable(object), binding->implName);
        if (binding->asTickable) AddOnce(tickables, binding->asTickable(object), binding->implName);
    }
    // Filled before any Initialize, so an Initialize that throws does not cost the other objects
    // their ticks.
    for (const auto& entry : tickables) _tickables.push_back(entry.first);
    for (const auto& entry : initializables) {
        entry.first->Initialize();
        // An Initialize may dispose the container, after which the remaining pointers in this list
        // can dangle.
        if (_disposing || _disposed) return;
    }
}

void Container::Tick() {
    EnsureUsable("tick", "");
    if (!_started) throw DiError("Container::Tick called before Start");
    for (std::size_t i = 0; i < _tickables.size(); ++i) {
        _tickables[i]->Tick();
        // A Dispose made from within a Tick has emptied _tickables and released the container's
        // objects, so the loop must end here.
        if (_disposing || _disposed) return;
    }
}

void Container::Dispose() {
    if (_disposed || _disposing) return;
    _disposing = true;
    _tickables.clear();

    std::vector<std::pair<IDisposable*, const std::string*>> disposables;
    std::string failures;
    try {
        for (DiBinding* binding : SortedRoleBindings())
            if (binding->asDisposable)
                AddOnce(disposables, binding->asDisposable(binding->instance.get()), binding->implName);
    } catch (...) {
        // The order could not be worked out: dispose in reverse binding order rather than not at all.
        failures = DescribeException(std::current_exception());
        disposables.clear();
        for (const auto& binding : _bindings)
            if (binding->instance && binding->asDisposable)
                AddOnce(disposables, binding->asDisposable(binding->instance.get()), binding->implName);
    }
    // Walking backwards turns the initialise order into its reverse, and in the fallback case the
    // binding order. Each failure is collected so the remaining objects still get their call.
    for (auto entry = disposables.rbegin(); entry != disposables.rend(); ++entry) {
        try {
            entry->first->Dispose();
        } catch (...) {
            if (!failures.empty()) failures += "; ";
            failures += "'" + *entry->second + "': " + DescribeException(std::current_exception());
        }
    }

    // Set before the release, so a destructor run by it can no longer resolve from this container.
    _disposed = true;
    _disposing = false;
    ReleaseInstances();
    // Thrown last, when the state is final and everything is released; a second Dispose then
    // simply returns.
    if (!failures.empty()) throw DiError("Dispose failed: " + failures);
}

void Container::ReleaseInstances() {
    // Newest first: later objects may hold references to earlier ones.
    _queue.clear();
    for (auto kept = _keptAlive.rbegin(); kept != _keptAlive.rend(); ++kept) kept->reset();
    _keptAlive.clear();
    // Gives up only the container's share: an object someone still holds through ResolveShared
    // lives on.
    for (auto created = _created.rbegin(); created != _created.rend(); ++created)
        (*created)->instance.reset();
    _created.clear();
    for (auto binding = _bindings.rbegin(); binding != _bindings.rend(); ++binding)
        (*binding)->source = nullptr;
}

// The nearest log wins, so a child's own log takes precedence over its parent's.
Log* Container::FindLog() const {
    for (const Container* container = this; container; container = container->_parent)
        if (container->_log) return container->_log;
    return nullptr;
}

}  // namespace engine
