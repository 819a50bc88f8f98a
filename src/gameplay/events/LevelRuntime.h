#pragma once

#include "engine/core/Ref.h"
#include "foundation/pools/ComponentPool.h"
#include "gameplay/events/LevelObject.h"

#include <map>
#include <memory>
#include <vector>

namespace tolvane {

struct LevelData;

/// The pieces of the level that runs: spawns them from one pool per piece template under a root, sorts them by role,
/// and gives them back. Owned by the `EventManager`; the pieces belong to their pools, which last as long as this does
/// and never shrink, so a level that is played again instantiates nothing.
class LevelRuntime {
public:
    using Pool = ComponentPool<LevelObject>;

    /// Idle pieces wait, switched off, under `poolContainer`.
    explicit LevelRuntime(Ref<SceneObject> poolContainer) : _poolContainer(poolContainer) {}

    /// Gives back what was spawned before, then places every piece of the level under `spawnRoot`.
    void Spawn(const LevelData* data, SceneObject* spawnRoot);
    void Despawn();
    Pool& GetPool(const std::shared_ptr<ObjectTemplate>& piece);

    /// The first piece of role Start; empty when there is none.
    Ref<LevelObject> StartMarker() const { return _startMarker; }
    const std::vector<Ref<LevelObject>>& Finishes() const { return _finishes; }
    const std::vector<Ref<LevelObject>>& Obstacles() const { return _obstacles; }
    /// In placement order, which is the order in which a run passes them.
    const std::vector<Ref<LevelObject>>& Checkpoints() const { return _checkpoints; }
    const std::vector<Ref<LevelObject>>& Spawned() const { return _spawned; }
    bool IsSpawned() const { return _isSpawned; }

private:
    Ref<SceneObject> _poolContainer;
    std::map<const ObjectTemplate*, std::unique_ptr<Pool>> _pools;
    std::vector<std::shared_ptr<ObjectTemplate>> _templates; // kept alive for their pools
    std::vector<Ref<LevelObject>> _spawned;
    std::vector<Pool*> _spawnedPools; // the pool of each spawned piece, at the same index
    std::vector<Ref<LevelObject>> _obstacles;
    std::vector<Ref<LevelObject>> _finishes;
    std::vector<Ref<LevelObject>> _checkpoints;
    Ref<LevelObject> _startMarker;
    bool _isSpawned = false;
};

} // namespace tolvane
