/*
 * Keeps the tree of scene objects and tells components of changes in it. A root is on one of the
 * world's lists and a child on its parent's, and Siblings hides the difference from the code that
 * links and reorders. Creating, switching, reparenting and destroying all hand the effects on
 * activity to the world through RefreshActivity, while UpdateActivity works out which objects
 * changed and lists their components. New objects and copies are filled in before they are linked
 * and switched on, so that hooks find them complete.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/TypeName.h"
#include "engine/scene/Layers.h"
#include "engine/scene/internal/World.h"

#include <fmt/format.h>

#include <algorithm>

namespace tolvane {

// Parent, children, components, the kept mark and the listeners of LayerChanged are not taken
// over; the copying methods link and fill the copy themselves.
SceneObject::SceneObject(const SceneObject& original)
    : EngineObject(original),
      _name(original._name),
      _tag(original._tag),
      _layer(original._layer),
      _active(original._active) {}

// The object holds the shared pointer to itself, a deliberate cycle that keeps it alive until
// Release gives the pointer away.
SceneObject& SceneObject::Own(SceneObject* made) {
    made->_self.reset(made);
    return *made;
}

SceneObject& SceneObject::Make(std::string name) {
    SceneObject& object = Own(new SceneObject());
    object._name = std::move(name);
    // Must be the first component, because Adopt takes the first one it gets for the transform.
    object.AddComponent<Transform>();
    return object;
}

SceneObject& SceneObject::Create(std::string name, bool active) {
    SceneObject& object = Make(std::move(name));
    object._active = active;
    object.Link(nullptr);
    object.RefreshActivity();
    return object;
}

SceneObject& SceneObject::AddChild(std::string name, const Vec3& localPosition, const Quat& localRotation) {
    if (IsDestroyed()) {
        detail::ThrowMissing(typeid(SceneObject));
    }
    SceneObject& child = Make(std::move(name));
    child._layer = _layer;
    // The layer and pose are set before RefreshActivity, so hooks that run there already find the
    // child in its place.
    child._transform->SetLocalPose({localPosition, localRotation});
    child.Link(this);
    child.RefreshActivity();
    Send(&Component::OnChildrenChanged);
    return child;
}

void SceneObject::SetLayer(int layer) {
    layer = math::Clamp(layer, 0, Layers::Count - 1);
    if (std::exchange(_layer, layer) != layer) {
        LayerChanged();
    }
}

void SceneObject::SetLayerRecursively(int layer) {
    Visit(Include::Inactive, [layer](SceneObject& object) { object.SetLayer(layer); });
}

void SceneObject::SetActive(bool active) {
    if (_active == active || _ending) {
        return;
    }
    _active = active;
    // Counted here as well as in UpdateActivity, which stops without counting when an object above
    // is off and the effective state stays the same.
    ++_hierarchyVersion;
    RefreshActivity();
    if (_parent) {
        _parent->Send(&Component::OnChildrenChanged);
    }
}

void SceneObject::Destroy(float delay) {
    World::Get().DestroyLater(this, delay);
}

void SceneObject::DestroyNow() {
    if (_ending) {
        return;
    }
    // The whole subtree is marked before any hook runs. From then on UpdateActivity treats these
    // objects as inactive, and SetActive, SetParent and a nested DestroyNow on them do nothing.
    Visit(Include::Inactive, [](SceneObject& object) { object._ending = true; });
    RefreshActivity();
    for (Component* component : GetComponentsInChildren<Component>(Include::Inactive)) {
        component->End();
    }
    if (IsDestroyed()) {
        return; // a hook destroyed an object above
    }
    // Remembered because Release clears _parent. The parent hears of it last, when the child is
    // off its list.
    SceneObject* parent = _parent;
    Unlink();
    Release();
    if (parent) {
        parent->Send(&Component::OnChildrenChanged);
    }
}

// Children go before the object's own components. The lists are emptied before they are walked, so
// a hook that looks at this object no longer finds them, and the children need no Unlink.
void SceneObject::Release() {
    _ending = true;
    for (SceneObject* child : std::exchange(_children, {})) {
        child->Release();
    }
    for (const std::shared_ptr<Component>& component : std::exchange(_components, {})) {
        component->End();
        component->Detach();
    }
    _parent = nullptr;
    MarkDestroyed();
    // Comes last, since the object gives up its hold on itself here.
    World::Get().Bury(std::move(_self));
}

void SceneObject::KeepAcrossScenes() {
    SetParent(nullptr);
    // After SetParent, which writes _kept itself when it moves the object.
    _kept = true;
}

SceneObject& SceneObject::Root() const {
    return _parent ? _parent->Root() : const_cast<SceneObject&>(*this);
}

void SceneObject::SetParent(SceneObject* parent, Keep keep) {
    if (parent == _parent || _ending) {
        return;
    }
    if (parent && (parent->IsDestroyed() || parent->IsWithin(*this))) {
        throw std::logic_error(fmt::format("'{}' can't become a child of '{}'.", _name, parent->_name));
    }
    // World pose and scale are read before the parent changes, since they are derived through it.
    const Pose pose = _transform->GetPose();
    const Vec3 scale = _transform->Scale();
    SceneObject* oldParent = _parent;
    // Only a root's mark counts. A child taken out of a kept tree stays kept as a root, while a
    // kept root loses its own mark on becoming a child. Root still has to follow the old parent
    // here.
    _kept = !parent && IsKeptAcrossScenes();
    Unlink();
    Link(parent);
    // Needed even if the local pose stays the same, because the setters below invalidate only when
    // a local value differs.
    _transform->Invalidate();
    if (keep == Keep::WorldPose) {
        // A world scale of 2 below a parent scaled by 4 becomes a local 0.5. If the parent's scale
        // is zero on any axis, the division is impossible and the local scale stays.
        const Vec3 above = parent ? parent->_transform->Scale() : math::One;
        _transform->SetPose(pose);
        _transform->SetLocalScale(above.x * above.y * above.z != 0.0f ? scale / above : _transform->LocalScale());
    }
    RefreshActivity();
    SendParentChanged();
    for (SceneObject* affected : {oldParent, parent}) {
        if (affected) {
            affected->Send(&Component::OnChildrenChanged);
        }
    }
}

// Goes by index and checks the activity on each round, since a hook may reparent children or
// switch this object off.
void SceneObject::SendParentChanged() {
    Send(&Component::OnParentChanged);
    for (std::size_t i = 0; _activeInHierarchy && i < _children.size(); ++i) {
        _children[i]->SendParentChanged();
    }
}

std::vector<SceneObject*>& SceneObject::Siblings() const {
    return _parent ? _parent->_children : World::Get().Roots(_home);
}

void SceneObject::Link(SceneObject* parent) {
    _parent = parent;
    // Set before Siblings is called, which picks a root's list by it.
    _home = World::Get().HomeOfNewRoots();
    Siblings().push_back(this);
    ++_hierarchyVersion;
}

// Relies on _parent and _home being as they were when the object was linked, so it has to run
// before either changes.
void SceneObject::Unlink() {
    std::erase(Siblings(), this);
    ++_hierarchyVersion;
}

int SceneObject::SiblingIndex() const {
    return static_cast<int>(std::ranges::find(Siblings(), this) - Siblings().begin());
}

// The index is the place in the finished list. Moving A to 2 in A, B, C first leaves B, C, and
// inserting at 2 then gives B, C, A.
void SceneObject::SetSiblingIndex(int index) {
    std::vector<SceneObject*>& siblings = Siblings();
    index = math::Clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (_ending || index == SiblingIndex()) {
        return;
    }
    Unlink();
    siblings.insert(siblings.begin() + index, this);
    if (_parent) {
        _parent->Send(&Component::OnChildrenChanged);
    }
}

bool SceneObject::IsWithin(const SceneObject& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

// Each call resolves one piece: "Arm/Hand" looks for the child Arm and asks it for "Hand". Only
// the first child of a name is followed, so a second Arm is not tried when the first has no Hand.
SceneObject* SceneObject::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const auto child = std::ranges::find(_children, path.substr(0, slash), &SceneObject::_name);
    if (child == _children.end()) {
        return nullptr;
    }
    return slash == std::string_view::npos ? *child : (*child)->Find(path.substr(slash + 1));
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (SceneObject* child : _children) {
        if (SceneObject* found = child->_name == name ? child : child->FindDescendant(name)) {
            return found;
        }
    }
    return nullptr;
}

void SceneObject::Adopt(std::shared_ptr<Component> component) {
    component->_object = this;
    if (!_transform) {
        _transform = std::static_pointer_cast<Transform>(component);
        _transform->_stale = true;
        _transform->_unusedPasses = 0xFF;
        _transform->_started = true;
    }
    _components.push_back(std::move(component));
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
    if (IsDestroyed()) {
        detail::ThrowMissing(typeid(SceneObject));
    }
    ++_hierarchyVersion;
    Adopt(component);
    component->Refresh();
}

void SceneObject::RefreshActivity() {
    World::Get().Refresh({std::array{this}});
}

// An object's state is set before its children ask for it. Where it doesn't change, the walk ends,
// because those below depend on nothing else above them. Components are listed parents first.
void SceneObject::UpdateActivity(std::vector<Component*>& changed) {
    const bool active = _active && !_ending && (_parent ? _parent->_activeInHierarchy : _home == Home::Running);
    if (std::exchange(_activeInHierarchy, active) == active) {
        return;
    }
    ++_hierarchyVersion;
    for (const std::shared_ptr<Component>& component : _components) {
        changed.push_back(component.get());
    }
    for (SceneObject* child : _children) {
        child->UpdateActivity(changed);
    }
}

SceneObject& SceneObject::CopySubtree() const {
    // Every copy has its identity before any is made, so that a reference can lead to a copy that comes later.
    detail::Link::Redirections redirections;
    // This walk also finds components that can't be copied, so that the throw comes before any
    // copy is made.
    Visit(Include::Inactive, [&](const SceneObject& object) {
        redirections.emplace(object._link.Get(), detail::Link::Make());
        for (const std::shared_ptr<Component>& component : object._components) {
            if (!component->_copy) {
                const Component& stubborn = *component;
                throw std::logic_error(fmt::format("The {} of '{}' can't be copied; wrap what it owns in Transient.",
                                                   TypeName(typeid(stubborn)), object._name));
            }
            redirections.emplace(component->_link.Get(), detail::Link::Make());
        }
    });

    struct Redirecting {
        explicit Redirecting(const detail::Link::Redirections& table) { detail::Link::redirections = &table; }
        ~Redirecting() { detail::Link::redirections = nullptr; }
    };
    // The destructor resets the shared pointer even when copying a component throws; otherwise it
    // would outlive the table it points to.
    const Redirecting redirecting(redirections);
    return CopyWithChildren();
}

SceneObject& SceneObject::CopyWithChildren() const {
    SceneObject& copy = Own(new SceneObject(*this));
    // The order is kept: Adopt needs the transform first, and the Instantiate for components finds
    // the counterpart by its index.
    for (const std::shared_ptr<Component>& component : _components) {
        copy.Adopt(component->_copy(*component));
    }
    for (const SceneObject* child : _children) {
        child->CopyWithChildren().Link(&copy);
    }
    return copy;
}

SceneObject& Instantiate(const SceneObject& original, const SceneObject::Placement& placement) {
    if (original.IsDestroyed() || (placement.parent && placement.parent->IsDestroyed())) {
        detail::ThrowMissing(typeid(SceneObject));
    }
    SceneObject& copy = original.CopySubtree();
    // Switched off until it is linked and placed, because SetActive below does its work only if
    // the switch really changes. The pose needs the parent, as it is converted into the parent's
    // space.
    copy._active = false;
    copy.Link(placement.parent);
    if (placement.pose) {
        copy._transform->SetPose(*placement.pose);
    }
    copy.SetActive(placement.active.value_or(original._active));
    return copy;
}

} // namespace tolvane
