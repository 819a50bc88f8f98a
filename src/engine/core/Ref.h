#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace tolvane {

class EngineObject;

/// Thrown when an empty or dead Ref is dereferenced, or a destroyed component reaches for its object.
class MissingReferenceError : public std::runtime_error {
public:
    explicit MissingReferenceError(const std::type_info& wanted);
};

namespace detail {

/// What an object leaves behind for the references to it.
struct Anchor {
    EngineObject* target = nullptr;
    std::uint64_t id = 0;
    std::uint32_t users = 0;
};

/// A counted pointer to an anchor. While a subtree is being copied, copies of it lead to the new objects.
class Link {
public:
    using Redirections = std::unordered_map<const Anchor*, Link>;
    static inline const Redirections* redirections = nullptr;

    static Link Make();

    Link() = default;
    Link(const Link& other) : _anchor(redirections ? Redirect(other._anchor) : other._anchor) {
        if (_anchor) {
            ++_anchor->users;
        }
    }
    Link(Link&& other) noexcept : _anchor(std::exchange(other._anchor, nullptr)) {}
    Link& operator=(Link other) noexcept {
        std::swap(_anchor, other._anchor);
        return *this;
    }
    ~Link() {
        if (_anchor && --_anchor->users == 0) {
            delete _anchor;
        }
    }

    Anchor* Get() const { return _anchor; }
    EngineObject* Target() const { return _anchor ? _anchor->target : nullptr; }
    std::uint64_t Id() const { return _anchor ? _anchor->id : 0; }

private:
    static Anchor* Redirect(Anchor* anchor);

    Anchor* _anchor = nullptr;
};

[[noreturn]] void ThrowMissing(const std::type_info& wanted);

} // namespace detail

/// The base of scene objects and components: whatever a Ref can point to.
///
/// Being destroyed and being freed are apart. The memory lasts to the end of the frame, and for as long as one of the
/// object's coroutines is waiting, so a plain pointer is good for one frame and `this` for a whole coroutine.
class EngineObject : public std::enable_shared_from_this<EngineObject> {
public:
    virtual ~EngineObject() { MarkDestroyed(); }
    EngineObject& operator=(const EngineObject&) = delete;

    bool IsDestroyed() const { return !_link.Target(); }
    /// Unique within one run of the game, and rising in the order of making.
    std::uint64_t Id() const { return _link.Id(); }

protected:
    EngineObject();
    EngineObject(const EngineObject& original);

    void MarkDestroyed() { _link.Get()->target = nullptr; }

private:
    template <class>
    friend class Ref;
    friend class SceneObject;

    detail::Link _link;
};

/// The way to keep a scene object or a component beyond the current frame. Main thread only.
///
/// It turns false when its target is destroyed, yet keeps its identity as a map key. T may be incomplete where the Ref
/// is only held, copied or tested.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            _link = static_cast<const EngineObject*>(target)->_link;
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires(!std::same_as<U, T> && std::convertible_to<U*, T*>)
    Ref(const Ref<U>& other) : _link(other._link) {}

    /// Null when empty or dead.
    T* Get() const { return static_cast<T*>(_link.Target()); }
    T& operator*() const {
        if (!*this) {
            detail::ThrowMissing(typeid(T));
        }
        return *Get();
    }
    T* operator->() const { return &**this; }
    explicit operator bool() const { return _link.Target() != nullptr; }

    /// The target's id, also after its death; 0 when empty.
    std::uint64_t Id() const { return _link.Id(); }

    bool operator==(const Ref& other) const { return Id() == other.Id(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return !*this; }
    std::strong_ordering operator<=>(const Ref& other) const { return Id() <=> other.Id(); }

private:
    template <class>
    friend class Ref;

    detail::Link _link;
};

} // namespace tolvane

template <class T>
struct std::hash<tolvane::Ref<T>> {
    std::size_t operator()(const tolvane::Ref<T>& ref) const noexcept { return ref.Id(); }
};
