#pragma once

#include "engine/async/Task.h"
#include "engine/core/GameStatic.h"
#include "foundation/pools/ComponentPool.h"
#include "gameplay/gold/Gold.h"

#include <map>
#include <optional>
#include <vector>

namespace tolvane {

/// Places a pooled coin on each of its markers, a few a frame, once in its life. A coin's id is the spawner's name, a
/// slash and its marker's name, so saves remember coins by those names.
class GoldSpawner final : public Component {
public:
    static constexpr std::string_view PoolContainerName = "GoldPool";

    std::shared_ptr<ObjectTemplate> goldTemplate; // its root carries the Gold
    int objectsPerFrame = 4;
    bool spawnOnStart = true;
    bool parentSpawnedToHolder = false; // true puts each coin under its marker
    int prewarmCount = 0;
    std::vector<Ref<Transform>> markers; // the direct children when empty

    /// The spawner enabled last, while it stays enabled.
    static Ref<GoldSpawner> Active() { return *_active; }

    /// Places every coin, once; without a template it logs and a later call tries again.
    Task<> SpawnAsync(CancellationToken token = {});
    /// Null for a missing marker, or one that has a coin.
    Ref<Gold> SpawnAtMarker(Ref<Transform> marker, int goldIndex);
    void DespawnAtMarker(const Ref<Transform>& marker);
    int GoldPointCount() const { return static_cast<int>(markers.size()); }
    /// The live coin on that marker, or null.
    Ref<Gold> GoldAt(const Ref<Transform>& marker) const;

private:
    struct Live {
        bool spawned = false;
        std::optional<ComponentPool<Gold>> pool;
        Ref<SceneObject> poolHolder;
        std::map<Ref<Transform>, Ref<Gold>> live;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    void FillMarkersFromChildren();
    void CreatePool();

    Transient<Live> _live;
    static inline GameStatic<Ref<GoldSpawner>> _active;
};

} // namespace tolvane
