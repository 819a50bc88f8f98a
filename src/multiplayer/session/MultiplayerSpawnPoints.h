#pragma once

#include "engine/scene/Component.h"

namespace tolvane {

/// Marks a scene's places for the cars of an online room: the direct children of its object, in their order. The
/// enabled set last switched on is the active one.
class MultiplayerSpawnPoints final : public Component {
public:
    static MultiplayerSpawnPoints* Active();
    int Count() const;
    /// Null out of range.
    Transform* GetPoint(int index) const;
    static void ResetStatics();

private:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace tolvane
