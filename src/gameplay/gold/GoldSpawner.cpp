/*
 * Fills a list of markers with pooled coins, spread over frames, and keeps a map from marker to
 * coin. OnStart may launch SpawnAsync, which settles the marker list and the pool before it hands
 * one marker after another to SpawnAtMarker. SpawnAtMarker can also be called on its own and then
 * makes the pool itself. DespawnAtMarker gives the coin back to the pool and frees its marker for
 * another.
 */
#include "gameplay/gold/GoldSpawner.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"

#include <algorithm>
#include <fmt/format.h>

namespace tolvane {

void GoldSpawner::OnEnable() {
    _active = this;
}

void GoldSpawner::OnDisable() {
    // Another spawner may have been enabled since, and its claim must survive this one's
    // disabling.
    if (*_active == this) {
        _active = nullptr;
    }
}

void GoldSpawner::OnStart() {
    if (spawnOnStart) {
        SpawnAsync().Forget();
    }
}

Task<> GoldSpawner::SpawnAsync(CancellationToken token) {
    if (_live.spawned) {
        co_return;
    }
    if (!goldTemplate || !goldTemplate->GetComponent<Gold>()) {
        Log::Error("[GoldSpawner] {} has no coin template assigned, so no coins will be placed.", Name());
        co_return;
    }
    // Set before the first wait, so a second call made while coins are still being placed returns
    // at once.
    _live.spawned = true;
    if (markers.empty()) {
        FillMarkersFromChildren();
    }
    if (!_live.pool) {
        CreatePool();
    }
    const int perFrame = std::max(objectsPerFrame, 1);
    int placed = 0;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        token.ThrowIfCancelled();
        if (!markers[i]) {
            continue;
        }
        SpawnAtMarker(markers[i], static_cast<int>(i) + 1);
        // With four per frame and ten markers, the waits come after the fourth and the eighth.
        if (++placed % perFrame == 0) {
            co_await NextFrame(token);
        }
    }
}

void GoldSpawner::FillMarkersFromChildren() {
    for (SceneObject* child : Object().Children()) {
        // The pool's own container is a child too and must not become a marker.
        if (child != _live.poolHolder.Get() && child->Name() != PoolContainerName) {
            markers.emplace_back(&child->GetTransform());
        }
    }
}

void GoldSpawner::CreatePool() {
    _live.poolHolder = &Object().AddChild(std::string(PoolContainerName));
    _live.pool.emplace(goldTemplate, _live.poolHolder);
    if (prewarmCount > 0) {
        _live.pool->Prewarm(prewarmCount);
    }
}

Ref<Gold> GoldSpawner::SpawnAtMarker(Ref<Transform> marker, int goldIndex) {
    if (!marker || GoldAt(marker)) {
        return nullptr;
    }
    if (!_live.pool) {
        if (!goldTemplate || !goldTemplate->GetComponent<Gold>()) {
            Log::Error("[GoldSpawner] {} has no coin template assigned, so no coins will be placed.", Name());
            return nullptr;
        }
        CreatePool();
    }
    SceneObject* const parent = parentSpawnedToHolder ? &marker->Object() : _live.poolHolder.Get();
    Gold& gold = _live.pool->Pop(marker->Position(), marker->Rotation(), parent);
    gold.SetGoldId(fmt::format("{}/{}", Name(), marker->Name()));
    // Zero or less asks for the marker's place in the list: the second marker gives 1 + 1 = 2.
    if (goldIndex <= 0) {
        const auto found = std::ranges::find(markers, marker);
        goldIndex = static_cast<int>(found - markers.begin()) + 1;
    }
    gold.SetGoldIndex(goldIndex);
    _live.live[marker] = &gold;
    return &gold;
}

void GoldSpawner::DespawnAtMarker(const Ref<Transform>& marker) {
    const auto found = _live.live.find(marker);
    if (found == _live.live.end()) {
        return;
    }
    if (_live.pool) {
        _live.pool->Push(found->second);
    }
    _live.live.erase(found);
}

Ref<Gold> GoldSpawner::GoldAt(const Ref<Transform>& marker) const {
    const auto found = _live.live.find(marker);
    return found != _live.live.end() && found->second ? found->second : nullptr;
}

} // namespace tolvane
