/*
 * Picks the pose where the player's car is put. It tries the scene's active spawn points first,
 * then sixteen slots in two columns running back from the base point, and takes the first place
 * where neither a collider nor a car known to the room stands. The search starts at an index taken
 * from the local player id, which spreads players over different places. Nothing is reserved, so
 * the answer holds only for the moment of the call.
 */
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "multiplayer/session/MultiplayerManager.h"
#include "multiplayer/session/MultiplayerSpawnPoints.h"
#include "multiplayer/session/NetworkObject.h"

#include <cstdlib>

namespace tolvane {
namespace {

constexpr float BoxLift = 1.2f;
constexpr Vec3 PointHalfExtents{1.1f, 1.0f, 2.6f};
constexpr Vec3 SlotHalfExtents{1.1f, 0.9f, 2.6f};
constexpr int SlotCount = 16;
constexpr float SlotSideways = 3.5f;
constexpr float SlotRowDepth = 7.0f;
constexpr float GroundRayLift = 6.0f;
constexpr float GroundRayLength = 20.0f;
constexpr float HeightAboveGround = 0.15f;

// Even slots lie to the left of the base and odd ones to the right, and each pair forms a row.
// Slot 5 is on the right and 5 / 2 = 2 rows back, so 14 behind the base.
Vec3 SlotToPosition(const Transform& base, int slot) {
    const float side = slot % 2 == 1 ? SlotSideways : -SlotSideways;
    const float back = static_cast<float>(slot / 2) * SlotRowDepth;
    return base.Position() + side * base.Right() - back * base.Forward();
}

// The ray starts 6 above the slot and is 20 long, so it finds ground down to 14 below it. On a
// miss the position stays unchanged.
bool TrySnapSlotToGround(Vec3& position) {
    const std::optional<CastHit> hit =
        Physics::CastRay({position + GroundRayLift * math::Up, -math::Up}, GroundRayLength,
                         {.layers = MultiplayerManager::SlotGroundMask, .triggers = false});
    if (!hit) {
        return false;
    }
    position.y = hit->point.y + HeightAboveGround;
    return true;
}

/// Whether a car of another player, where the room last saw it, stands in the box. Their cars are in the room before
/// they are in the scene, so colliders alone would miss them.
bool RoomCarInBox(const MultiplayerRunner* runner, const Pose& box, const Vec3& halfExtents) {
    if (!runner || !runner->IsInRoom()) {
        return false;
    }
    for (const auto& [id, object] : runner->Client().Objects()) {
        if (object->Spawner() == runner->LocalPlayer() || object->Rule() != AuthorityRule::StayWithoutHolder) {
            continue; // only cars stay without a holder; figures and the arbiter take no place
        }
        // With the slot box, a car blocks within 1.1 + 1.0 = 2.1 sideways and 2.6 + 2.5 = 5.1
        // lengthwise. Slots are 7 apart both ways, so a car centred in one leaves its neighbours
        // free.
        const Vec3 local = box.InverseTransformPoint(object->GetPose().position);
        // A car's own half length reaches into the box as well.
        if (std::abs(local.x) <= halfExtents.x + 1.0f && std::abs(local.y) <= halfExtents.y + 1.5f &&
            std::abs(local.z) <= halfExtents.z + 2.5f) {
            return true;
        }
    }
    return false;
}

} // namespace

Pose MultiplayerManager::GetLocalSpawnPose(const Transform& basePoint) const {
    const MultiplayerRunner* const runner = IsInSession() ? SessionRunner() : nullptr;
    const int a = runner ? std::abs(static_cast<int>(runner->LocalPlayer())) : 0;
    const auto occupied = [&](const Pose& box, const Vec3& halfExtents, LayerMask mask) {
        return Physics::OverlapsBox(box, halfExtents, {.layers = mask, .triggers = false}) ||
               RoomCarInBox(runner, box, halfExtents);
    };

    if (const MultiplayerSpawnPoints* const points = MultiplayerSpawnPoints::Active(); points && points->Count() > 0) {
        const int count = points->Count();
        for (int i = 0; i < count; ++i) {
            const Transform* const point = points->GetPoint((a + i) % count);
            if (!point) {
                continue;
            }
            const Pose box{point->Position() + BoxLift * math::Up, point->Rotation()};
            if (!occupied(box, PointHalfExtents, SlotOccupantMask)) {
                return point->GetPose();
            }
        }
        // No point was free, so the player's own one is used although it is taken. If it is null,
        // the slots are tried.
        if (const Transform* const point = points->GetPoint(a % count)) {
            return point->GetPose();
        }
    }

    const Quat rotation = basePoint.Rotation();
    for (int i = 0; i < SlotCount; ++i) {
        // Player 18 starts at 18 % 16 = 2, goes on to 15 and ends with 0 and 1.
        const int slot = ((a % SlotCount) + i) % SlotCount;
        Vec3 position = SlotToPosition(basePoint, slot);
        if (!TrySnapSlotToGround(position)) {
            continue;
        }
        if (!occupied({position + BoxLift * math::Up, rotation}, SlotHalfExtents, SlotBlockerMask | SlotOccupantMask)) {
            return {position, rotation};
        }
    }
    // No slot had both ground and room, so the base point is returned unchecked.
    return {basePoint.Position(), rotation};
}

} // namespace tolvane
