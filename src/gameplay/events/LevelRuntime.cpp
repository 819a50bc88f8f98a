/*
 * Builds a level out of pooled pieces and takes it down again. `Spawn` pops a piece for each valid
 * placement and files it by role; `Despawn` walks the same record backwards into the pools.
 * `_spawned` and `_spawnedPools` must stay the same length and order, as the index is what ties a
 * piece to its pool.
 */
#include "gameplay/events/LevelRuntime.h"

#include "engine/core/Log.h"
#include "gameplay/events/LevelData.h"

namespace tolvane {

// The map is keyed by raw address, so `_templates` holds the template: were it freed, a new one at
// that address would get the wrong pool. Pools sit behind `unique_ptr`, which keeps the pointers
// in `_spawnedPools` valid as the map grows.
LevelRuntime::Pool& LevelRuntime::GetPool(const std::shared_ptr<ObjectTemplate>& piece) {
    std::unique_ptr<Pool>& pool = _pools[piece.get()];
    if (!pool) {
        pool = std::make_unique<Pool>(piece, _poolContainer);
        _templates.push_back(piece);
    }
    return *pool;
}

void LevelRuntime::Spawn(const LevelData* data, SceneObject* spawnRoot) {
    // Runs before the null check, so a refused call still leaves no old level standing.
    Despawn();
    if (!data || !spawnRoot) {
        Log::Error("[LevelRuntime] Spawn called with null level data or spawn root.");
        return;
    }
    for (std::size_t index = 0; index < data->placements.size(); ++index) {
        const LevelPlacement& placement = data->placements[index];
        if (!placement.Template() || !placement.Template()->GetComponent<LevelObject>()) {
            Log::Error("[LevelRuntime] Level '{}' has no piece at placement {}.", data->name, index);
            // A bad placement is skipped and the rest of the level still spawns.
            continue;
        }
        Pool& pool = GetPool(placement.Template());
        LevelObject& piece = pool.Pop(placement.WorldPosition(), placement.WorldRotation(), spawnRoot);
        // `Pop` takes just position and rotation, so the scale is set on each use; a reused piece
        // may carry another placement's.
        piece.GetTransform().SetLocalScale(placement.WorldScale());
        piece.Disarm();
        _spawned.emplace_back(&piece);
        _spawnedPools.push_back(&pool);
        switch (piece.Role()) {
        case LevelObjectRole::Obstacle:
            _obstacles.emplace_back(&piece);
            break;
        case LevelObjectRole::Finish:
            _finishes.emplace_back(&piece);
            break;
        case LevelObjectRole::Checkpoint:
            _checkpoints.emplace_back(&piece);
            break;
        case LevelObjectRole::Start:
            // The first start marker wins; later ones are spawned but ignored.
            if (!_startMarker) {
                _startMarker = Ref<LevelObject>(&piece);
            }
            break;
        case LevelObjectRole::Prop:
            break;
        }
    }
    _isSpawned = true;
}

void LevelRuntime::Despawn() {
    for (std::size_t index = 0; index < _spawned.size(); ++index) {
        // A piece destroyed in the meantime leaves an empty reference, which is passed over
        // without shifting the index.
        if (const Ref<LevelObject>& piece = _spawned[index]) {
            piece->Disarm();
            _spawnedPools[index]->Push(piece);
        }
    }
    _spawned.clear();
    _spawnedPools.clear();
    _obstacles.clear();
    _finishes.clear();
    _checkpoints.clear();
    _startMarker = {};
    _isSpawned = false;
}

} // namespace tolvane
