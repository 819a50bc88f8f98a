#pragma once

#include "foundation/logging/InfoLogger.h"
#include "foundation/pools/ObjectPoolLowLevel.h"

/// Pools by an id of the caller's choice, for code that owns no scene object. Nothing here logs: with an unknown id,
/// taking gives null and returning leaves the object as it is.
namespace tolvane::IndependentPoolManager {

/// "IndependentPoolManager", in #ff0059.
InfoLogger& Logger();

/// Where pools without a parent of their own live. It is made on demand, and goes with its scene.
SceneObject& PoolParent();

/// Does nothing without a template, or when the id is taken.
void RegisterObjectPool(std::string poolName, int poolId, std::shared_ptr<ObjectTemplate> objectTemplate,
                        const PoolObjectProperties& properties = {}, SceneObject* specificPoolParent = nullptr);
/// Destroys the pool's copies, also those that are handed out.
void DeregisterObjectPool(int poolId);
void ClearAll();

/// Null when no pool has that id.
ObjectPoolLowLevel* FindPool(int poolId);
inline bool HasPool(int poolId) {
    return FindPool(poolId) != nullptr;
}

/// The copy keeps its place in the world.
SceneObject* Get(int poolId, SceneObject* parent = nullptr);
SceneObject* Get(int poolId, const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr);
void Return(SceneObject& poolObject, int poolId);

/// Takes what `Get` takes. A copy that has no T goes back to its pool.
template <class T, class... Placement>
T* GetByComponent(int poolId, Placement&&... placement) {
    SceneObject* const copy = Get(poolId, std::forward<Placement>(placement)...);
    T* const component = copy ? copy->GetComponent<T>() : nullptr;
    if (copy && !component) {
        Return(*copy, poolId);
    }
    return component;
}

} // namespace tolvane::IndependentPoolManager
