#pragma once

#include "engine/scene/ObjectTemplate.h"
#include "foundation/pools/IPoolCallbacks.h"

#include <deque>
#include <map>
#include <vector>

namespace tolvane {

enum class PoolOptions { None = 0, TriggerPoolCallbacks = 1 };

struct PoolObjectProperties {
    int initialSize = 1;      // at least one copy is made
    int poolIncreaseSize = 1; // likewise, whenever none is idle
    int maxPoolSize = 50;     // of the idle copies; 0 or less for no limit
    PoolOptions poolOptions = PoolOptions::TriggerPoolCallbacks;
};

/// Keeps inactive copies of one template as children of its own object, and hands them out oldest first.
/// It owns every copy that it made, also those that are handed out.
class ObjectPoolLowLevel : public Component {
public:
    static constexpr PoolOptions DefaultPoolOptions = PoolOptions::TriggerPoolCallbacks;

    ObjectPoolLowLevel() = default;
    ObjectPoolLowLevel(const ObjectPoolLowLevel&) = delete;

    /// After every change. While the pool is enabled, this is also when it trims.
    Event<> OnPoolUpdated;

    /// Once, before anything else.
    ObjectPoolLowLevel& Initialize(int initialSize, int poolIncreaseSize, int maxPoolSize, PoolOptions poolOptions,
                                   std::shared_ptr<ObjectTemplate> poolObject, int poolId);
    bool IsInitialized() const { return _isInitialized; }
    /// The idle copies.
    int Size() const;

    // Each makes more copies when none is idle, and throws before `Initialize`.

    /// At the top level of the scene, wherever the copy last was.
    SceneObject& Get();
    /// At the parent's origin.
    SceneObject& Get(SceneObject* parent);
    /// At that world pose.
    SceneObject& Get(const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr);
    /// Under that parent, wherever in the world the copy last was.
    SceneObject& GetInPlace(SceneObject* parent);

    /// A copy that is idle already is refused with an error.
    virtual void Return(SceneObject& poolItem);
    /// Destroys every copy, also those that are handed out.
    virtual void Clear();

    virtual void InstantiatePoolItem(int count);
    /// Makes an object this pool's own, and gathers its callbacks.
    virtual void CachePoolObject(SceneObject& poolObject);
    virtual void TriggerResetCallbacks(SceneObject& poolItem);
    virtual void TriggerInitializeCallbacks(SceneObject& poolItem);
    /// Destroys the copies that have been idle longest, with an error each, until the maximum is kept.
    virtual void LimitMaxSize();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Listener {
        Ref<Component> component;
        IPoolCallbacks* callbacks;
    };

    SceneObject& Take(SceneObject* parent, const std::optional<Pose>& pose);
    void DropDestroyedCopies();
    void Notify(SceneObject& poolItem, void (IPoolCallbacks::*callback)());

    bool _isInitialized = false;
    PoolObjectProperties _properties;
    std::shared_ptr<ObjectTemplate> _mainPoolObject;
    int _poolId = 0;
    std::deque<Ref<SceneObject>> _poolQueue;
    std::map<Ref<SceneObject>, std::vector<Listener>> _activeObjectDictionary;
};

} // namespace tolvane
