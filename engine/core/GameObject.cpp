/*
 * Keeps the object tree, in which each parent owns its children and the scene owns the roots.
 * Activity flows downwards: a change recomputes the cached flag, refreshes the object's components
 * and then visits its children. Destruction has two stages, RunDestroy for the callbacks and
 * DetachFromOwner for giving up the memory.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Key, Scene& scene, GameObject* parent, std::string name)
    : _scene(&scene), _parent(parent), _name(std::move(name)) {
    _activeInHierarchy = parent ? parent->_activeInHierarchy : true;
}

GameObject::~GameObject() {
    // Normally destruction has run already; this keeps the engine's registry clean regardless.
    if (!_destroyed) RunDestroy();
}

Engine& GameObject::GetEngine() const {
    return _scene->GetEngine();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
    bool now = _activeSelf && (_parent == nullptr || _parent->_activeInHierarchy);
    // Stops the walk where nothing changes: a child that is switched off itself stays inactive
    // when its parent is activated, and so does everything below it.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    RefreshComponents();
    // Children may be re-parented by callbacks; walk by index over the live list.
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->UpdateActiveInHierarchy();
}

void GameObject::RefreshComponents() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        // Stops once the cached flag disagrees with the object's own flag and its parent's, as the
        // remaining components would be refreshed from an outdated state.
        if (_activeInHierarchy != (_activeSelf && (!_parent || _parent->_activeInHierarchy))) return;
        _components[i]->Refresh();
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return _parent ? _parent->_children : _scene->_roots;
}

std::size_t GameObject::SiblingIndex() const {
    auto& list = Siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    throw std::logic_error("object '" + _name + "' is not among its parent's children");
}

void GameObject::SetSiblingIndex(std::size_t index) {
    auto& list = Siblings();
    std::size_t from = SiblingIndex();
    // The index is the final position, counted after removal: moving A to 1 in [A, B, C] gives [B,
    // A, C]. Larger values mean the last place.
    index = std::min(index, list.size() - 1);
    if (from == index) return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(Siblings().size() - 1);
}

// The caller receives sole ownership, so dropping the result deletes the object. Null means that
// its list did not hold it.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = Siblings();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    auto self = std::move(*it);
    list.erase(it);
    return self;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == _parent) return;
    if (parent) {
        if (&parent->GetScene() != _scene)
            throw std::logic_error("cannot parent '" + _name + "' to '" + parent->Name() +
                                   "' of another scene");
        // Starts at the new parent itself, so parenting an object to itself is refused too. A
        // cycle would cut the objects off from the scene that owns them.
        for (auto* p = parent; p; p = p->_parent)
            if (p == this) throw std::logic_error("cannot parent '" + _name + "' under its own descendant");
    }
    // Must come before _parent changes, because Siblings finds the owning list through it.
    auto self = DetachFromOwner();
    _parent = parent;
    (parent ? parent->_children : _scene->_roots).push_back(std::move(self));
    UpdateActiveInHierarchy();
}

GameObject& GameObject::CreateChild(std::string name) {
    _children.push_back(std::make_unique<GameObject>(Key{}, *_scene, this, std::move(name)));
    return *_children.back();
}

GameObject* GameObject::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& child : _children) {
        if (child->Name() != head || child->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return child.get();
        // Same-named siblings are tried in turn: for "a/b", if the first "a" has no "b", the next
        // "a" is searched.
        if (auto* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (_destroyed) throw std::logic_error("cannot add a component to destroyed object '" + _name + "'");
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    GetEngine().RegisterComponent(c);
    // Comes last because it may run Awake at once, which needs the owner set and the component
    // registered.
    c.Refresh();
}

void GameObject::RemoveComponent(Component& component) {
    std::erase_if(_components, [&](const auto& p) { return p.get() == &component; });
}

void GameObject::RunDestroy() {
    if (_destroyed) return;
    // Set first, so that a repeated call returns and Attach refuses components added from an
    // OnDestroy.
    _destroyed = true;
    _destroyRequested = true;
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->RunDestroy();
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RunDestroy();
    _alive.reset();
}

}  // namespace engine
