#pragma once

#include "engine/scene/Transform.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tolvane {

/// Whether a search also looks at objects that are switched off.
enum class Include { ActiveOnly, Inactive };

/// A named node of the scene that carries components. The scene owns it; keep it in a Ref.
///
/// A component is created as soon as its object is active. Scenes and templates are held back while they are built, so
/// their fields can be wired in any order. At run time, make the object inactive, fill it in, and switch it on.
class SceneObject final : public EngineObject {
public:
    /// A new root of the current scene, or of the one being built.
    static SceneObject& Create(std::string name, bool active = true);
    /// A new last child, on this object's layer.
    SceneObject& AddChild(std::string name, const Vec3& localPosition = {}, const Quat& localRotation = math::Identity);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    /// This object and all below it.
    void SetLayerRecursively(int layer);
    /// Raised after SetLayer changed it.
    Event<> LayerChanged;

    Transform& GetTransform() const { return *_transform; }

    /// The object's own switch.
    bool IsActive() const { return _active; }
    /// This object and all above it are switched on, and it is in a running scene.
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    /// Runs the hooks of the whole subtree before it returns.
    void SetActive(bool active);

    /// Destroys the subtree at the end of the frame, or of the first frame after that much game time.
    void Destroy(float delay = 0.0f);
    void DestroyNow();
    /// Cancelled when the object is destroyed.
    CancellationToken Lifetime() const { return _transform->Lifetime(); }
    /// Makes this a root that scene switches leave alone.
    void KeepAcrossScenes();
    bool IsKeptAcrossScenes() const { return Root()._kept; }

    // Hierarchy

    enum class Keep { WorldPose, LocalPose };

    SceneObject* Parent() const { return _parent; }
    SceneObject& Root() const;
    /// Copy the list before reparenting or destroying at once while walking it.
    std::span<SceneObject* const> Children() const { return _children; }
    /// Becomes the parent's last child, or a root for null.
    void SetParent(SceneObject* parent, Keep keep = Keep::WorldPose);
    int SiblingIndex() const;
    /// Clamped to the siblings there are.
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
    /// True for the object itself too.
    bool IsWithin(const SceneObject& ancestor) const;
    /// A child by name, or a deeper one by "Names/With/Slashes". Null when there is none.
    SceneObject* Find(std::string_view path) const;
    /// The first of that name anywhere below.
    SceneObject* FindDescendant(std::string_view name) const;
    /// Rises whenever any object is made, destroyed, reparented, reordered or switched, or gains a component.
    static std::uint64_t HierarchyVersion() { return _hierarchyVersion; }

    // Components. T may be a base class or an interface. Searches go depth first, begin with this object whether it is
    // active or not, and answer null or nothing when there is no match.

    template <std::derived_from<Component> T, class... Args>
    T& AddComponent(Args&&... args) {
        const std::shared_ptr<T> component = std::make_shared<T>(std::forward<Args>(args)...);
        if constexpr (std::is_copy_constructible_v<T>) {
            static_cast<Component&>(*component)._copy = [](const Component& original) -> std::shared_ptr<Component> {
                return std::make_shared<T>(static_cast<const T&>(original));
            };
        }
        Attach(component);
        return *component;
    }

    template <class T>
    T& GetOrAddComponent() {
        T* found = GetComponent<T>();
        return found ? *found : AddComponent<T>();
    }

    std::span<const std::shared_ptr<Component>> Components() const { return _components; }

    template <class T>
    T* GetComponent() const {
        for (const std::shared_ptr<Component>& component : _components) {
            if (T* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectOwn(found);
        return found;
    }

    template <class T>
    T* GetComponentInParent() const {
        T* found = GetComponent<T>();
        return found || !_parent ? found : _parent->GetComponentInParent<T>();
    }

    template <class T>
    T* GetComponentInChildren(Include include = Include::ActiveOnly) const {
        T* found = GetComponent<T>();
        for (auto child = _children.begin(); !found && child != _children.end(); ++child) {
            found = (*child)->Matches(include) ? (*child)->GetComponentInChildren<T>(include) : nullptr;
        }
        return found;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(Include include = Include::ActiveOnly) const {
        std::vector<T*> found;
        Visit(include, [&](const SceneObject& object) { object.CollectOwn(found); });
        return found;
    }

    /// Calls visit(SceneObject&) for this object and those below it. The visitor must not change the hierarchy.
    template <class Visitor>
    void Visit(Include include, Visitor&& visit) const {
        visit(const_cast<SceneObject&>(*this));
        for (const SceneObject* child : _children) {
            if (child->Matches(include)) {
                child->Visit(include, visit);
            }
        }
    }

    // How the physics reaches the hooks.

    void SendTriggerEnter(Collider& other) { Send(&Component::OnTriggerEnter, other); }
    void SendTriggerExit(Collider& other) { Send(&Component::OnTriggerExit, other); }
    void SendCollisionEnter(const Collision& collision) { Send(&Component::OnCollisionEnter, collision); }
    void SendCollisionStay(const Collision& collision) { Send(&Component::OnCollisionStay, collision); }
    void SendCollisionExit(const Collision& collision) { Send(&Component::OnCollisionExit, collision); }

    /// How a copy is placed. Without a pose it keeps the original's local one.
    struct Placement {
        SceneObject* parent = nullptr;
        std::optional<Pose> pose;   // in world space
        std::optional<bool> active; // the original's switch by default
    };

private:
    friend class Component;
    friend class World;
    friend SceneObject& Instantiate(const SceneObject& original, const Placement& placement);

    // Read on every walk of the canvas, so it is kept where the reading is inlined.
    static inline std::uint64_t _hierarchyVersion = 0;

    SceneObject() = default;
    SceneObject(const SceneObject& original);

    static SceneObject& Own(SceneObject* made);
    static SceneObject& Make(std::string name);
    SceneObject& CopySubtree() const;
    SceneObject& CopyWithChildren() const;
    void Adopt(std::shared_ptr<Component> component);
    void Attach(std::shared_ptr<Component> component);
    void Link(SceneObject* parent);
    void Unlink();
    std::vector<SceneObject*>& Siblings() const;
    void RefreshActivity();
    void UpdateActivity(std::vector<Component*>& changed);
    void SendParentChanged();
    void Release();

    bool Matches(Include include) const { return _active || include == Include::Inactive; }

    template <class T>
    void CollectOwn(std::vector<T*>& found) const {
        for (const std::shared_ptr<Component>& component : _components) {
            if (T* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
    }

    template <class... Parameters, class... Args>
    void Send(void (Component::*hook)(Parameters...), Args&&... args) {
        // By index, because a hook may add or remove components.
        for (std::size_t i = 0; _activeInHierarchy && i < _components.size(); ++i) {
            if (_components[i]->_stage == Component::Stage::Created) {
                _components[i]->Call(hook, args...);
            }
        }
    }

    std::string _name;
    std::string _tag;
    std::shared_ptr<SceneObject> _self; // an object owns itself until it is destroyed
    std::shared_ptr<Transform> _transform;
    std::vector<std::shared_ptr<Component>> _components;
    std::vector<SceneObject*> _children;
    SceneObject* _parent = nullptr;
    int _layer = 0;
    bool _active = true;
    bool _activeInHierarchy = false;
    bool _kept = false;
    bool _ending = false;

    /// Which of the world's lists a root is on. Only those of the running scene can be active.
    enum class Home : std::uint8_t { Running, Incoming, Template, Count };
    Home _home = Home::Running;
};

/// Copies a subtree, live or from a template, under the same names. References within it lead to the copies; all others
/// are kept. The copies' hooks have run when it returns. Throws when a component can't be copied.
SceneObject& Instantiate(const SceneObject& original, const SceneObject::Placement& placement = {});

/// Copies the component's whole object, and returns the component's counterpart.
template <std::derived_from<Component> T>
T& Instantiate(const T& original, const SceneObject::Placement& placement = {}) {
    const auto components = original.Object().Components();
    std::size_t index = 0;
    while (components[index].get() != &original) {
        ++index;
    }
    SceneObject& copy = Instantiate(original.Object(), {placement.parent, placement.pose, false});
    T& counterpart = static_cast<T&>(*copy.Components()[index]);
    copy.SetActive(placement.active.value_or(original.Object().IsActive()));
    return counterpart;
}

} // namespace tolvane
