#pragma once

#include "foundation/pools/BasicObjectPool.h"

/// One pool for each kind of PoolContainer. The pools go with their scene, and are made again when they are next
/// needed.
namespace tolvane::PoolManager {

/// Once, after the first scene has loaded: makes the pools that have an initial size, and from then on tidies up after
/// every scene load. Without a PoolContainer there is nothing to make.
void Initialize();

/// A copy at the top level of the scene. Null, with an error, for a kind that PoolContainer does not describe.
SceneObject* Get(const PoolEnum& poolEnum);
/// An object whose kind has no pool is destroyed, with an error.
void Return(SceneObject& poolObject, const PoolEnum& poolEnum);
/// Null when the kind has no pool at the moment.
BasicObjectPool* FindPool(const PoolEnum& poolEnum);

/// These destroy the pools and all their copies.
void Clear(const PoolEnum& poolEnum);
void ClearCategory(std::string_view poolCategory);
void ClearAll();

/// Takes the place of any pool of that kind. Null, with an error, when none can be made.
BasicObjectPool* InitializeObjectPool(const PoolEnum& poolEnum);

/// Moves the idle copies over, if there are any, and destroys the pool that they came from.
void TransferPool(BasicObjectPool& fromPool, BasicObjectPool& toPool);
/// Forgets the pools that have been destroyed.
void CheckNullPools();
/// Leaves one pool of each kind in the scene.
void MergeAllPools();

} // namespace tolvane::PoolManager
