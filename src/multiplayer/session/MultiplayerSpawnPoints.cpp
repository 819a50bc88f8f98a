/*
 * Keeps one static reference to the set of spawn points enabled last, and reads the points afresh
 * from the object's children at each call, so a changed hierarchy shows at once.
 */
#include "multiplayer/session/MultiplayerSpawnPoints.h"

#include "engine/core/GameStatic.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace tolvane {
namespace {

GameStatic<Ref<MultiplayerSpawnPoints>> active;

} // namespace

MultiplayerSpawnPoints* MultiplayerSpawnPoints::Active() {
    return active->Get();
}

int MultiplayerSpawnPoints::Count() const {
    return static_cast<int>(Object().Children().size());
}

Transform* MultiplayerSpawnPoints::GetPoint(int index) const {
    return index >= 0 && index < Count() ? &Object().Children()[index]->GetTransform() : nullptr;
}

void MultiplayerSpawnPoints::ResetStatics() {
    *active = Ref<MultiplayerSpawnPoints>();
}

void MultiplayerSpawnPoints::OnEnable() {
    *active = Ref<MultiplayerSpawnPoints>(this);
}

void MultiplayerSpawnPoints::OnDisable() {
    // Another set may have been enabled since, and its entry must survive this one's disabling.
    if (active->Get() == this) {
        *active = Ref<MultiplayerSpawnPoints>();
    }
}

} // namespace tolvane
