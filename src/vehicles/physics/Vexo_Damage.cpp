/*
 * Turns collisions into dents, pushed-in or lost wheels, loose parts and broken lights, and undoes
 * them again. Initialize must run first; OnCollision then works out a strength and a contact point
 * that all damage steps share, and writes new target shapes. UpdateDamage moves the meshes and
 * wheels towards those targets, at once in Fast mode or eased in Accurate mode, and UpdateRepair
 * moves them back to the stored originals. The mesh lists run parallel to meshFilters and the
 * wheel lists to wheels, so an index means the same item throughout. Detachable parts keep their
 * own strength and react to it through their joint.
 */
#include "vehicles/physics/Vexo_Damage.h"

#include "engine/async/Wait.h"
#include "engine/core/Time.h"
#include "engine/physics/CastWheel.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HullCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_GetBounds.h"
#include "vehicles/physics/Vexo_Light.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

#include <algorithm>

namespace tolvane {

namespace {

// The loops below test each reference before use, since an object may be gone by then.
template <class T>
std::vector<Ref<T>> RefsTo(const std::vector<T*>& found) {
    return {found.begin(), found.end()};
}

constexpr float EaseRate = 5.0f; // of the way a second, in Accurate mode

Vec3 NormalizedOrZero(const Vec3& v) {
    const float length = glm::length(v);
    // A vector this short has no usable direction, and dividing by its length could give infinite
    // or undefined values.
    return length > 1e-5f ? v / length : Vec3(0.0f);
}

/// `point` pulled back to within `limit` of `origin`; no limit at 0 or less.
Vec3 Limited(const Vec3& point, const Vec3& origin, float limit) {
    if (limit <= 0.0f) {
        return point;
    }
    const Vec3 offset = point - origin;
    const float distance = glm::length(offset);
    if (distance <= limit) {
        return point;
    }
    // An offset of 0.8 with a limit of 0.5 keeps its direction and is shortened to 0.5.
    return distance > 1e-5f ? origin + offset / distance * limit : origin;
}

// Without points the box stays empty, and DentMeshes passes over such a mesh.
Bounds BoundsOf(const std::vector<Vec3>& points) {
    Bounds bounds;
    for (const Vec3& point : points) {
        bounds.Include(point);
    }
    return bounds;
}

/// The mesh with the most vertices on or below the object, or null.
std::shared_ptr<Mesh> BiggestMesh(const SceneObject& object) {
    std::shared_ptr<Mesh> biggest;
    for (MeshRenderer* renderer : object.GetComponentsInChildren<MeshRenderer>()) {
        // Of two meshes with equally many vertices, the first one found is kept.
        if (renderer->mesh && (!biggest || renderer->mesh->VertexCount() > biggest->VertexCount())) {
            biggest = renderer->mesh;
        }
    }
    return biggest;
}

} // namespace

void Vexo_Damage::Initialize(Vexo_CarControllerV4& car) {
    // Set before anything else, because CollectProperMeshFilters reads the wheel models from it.
    carController = &car;
    // Without automatic installation the lists stay as they were filled elsewhere. The mesh copies
    // are not taken here but by EnsureMeshData.
    if (automaticInstallation) {
        const SceneObject& root = car.Object();
        if (meshDeformation) {
            CollectProperMeshFilters();
        }
        if (lightDamage) {
            lights = RefsTo(root.GetComponentsInChildren<Vexo_Light>());
        }
        if (partDamage) {
            detachableParts = RefsTo(root.GetComponentsInChildren<Vexo_DetachablePart>());
        }
        if (wheelDamage) {
            wheels = RefsTo(root.GetComponentsInChildren<Vexo_WheelCollider>());
        }
    }
    initialized = true;
}

void Vexo_Damage::CollectProperMeshFilters() {
    const Vexo_CarControllerV4& car = *carController;
    const std::array<const Transform*, 4> wheelObjects{
        car.FrontLeftWheelTransform.Get(), car.FrontRightWheelTransform.Get(), car.RearLeftWheelTransform.Get(),
        car.RearRightWheelTransform.Get()};
    // The wheel models are kept out of the dents, because wheels are moved or taken off as a
    // whole. An unset wheel matches nothing.
    const auto isOnAWheel = [&](const SceneObject& object) {
        return std::ranges::any_of(wheelObjects,
                                   [&](const Transform* wheel) { return wheel && object.IsWithin(wheel->Object()); });
    };
    meshFilters.clear();
    // Inactive meshes are listed too, so that they can be dented if they are switched on later.
    // DentMeshes skips them while they are off.
    for (MeshRenderer* renderer : car.Object().GetComponentsInChildren<MeshRenderer>(Include::Inactive)) {
        if (renderer->mesh && !isOnAWheel(renderer->Object())) {
            meshFilters.emplace_back(renderer);
        }
    }
}

// Takes the mesh copies on first use and again when the number of meshes changes. With matching
// sizes it does nothing, so it can be called in every update. Whatever shape the meshes have when
// the copies are taken counts as undamaged from then on.
void Vexo_Damage::EnsureMeshData() {
    if (initialized && !meshFilters.empty() &&
        (originalMeshData.size() != meshFilters.size() || meshLocalBounds.size() != meshFilters.size())) {
        CheckMeshData();
    }
}

void Vexo_Damage::CheckMeshData() {
    const std::size_t count = meshFilters.size();
    originalMeshData.assign(count, {});
    damagedMeshData.assign(count, {});
    meshLocalBounds.assign(count, {});
    meshEverDeformed.assign(count, false);
    meshDeformPending.assign(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        // A renderer that is gone keeps its empty entries, so that the indexes of the others still
        // match.
        if (!meshFilters[i]) {
            continue;
        }
        // Each car dents a copy of its own.
        if (const std::shared_ptr<Mesh> mesh = meshFilters[i]->OwnMesh()) {
            originalMeshData[i].meshVerts = mesh->positions;
            damagedMeshData[i].meshVerts = mesh->positions;
            meshLocalBounds[i] = BoundsOf(mesh->positions);
        }
    }
}

void Vexo_Damage::CheckWheelData() {
    originalWheelData.assign(wheels.size(), {});
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        if (wheels[i]) {
            const Pose& pose = wheels[i]->GetTransform().LocalPose();
            originalWheelData[i] = {pose.position, pose.rotation};
        }
    }
    // Target and home start out equal, so a wheel that is not hit has nowhere to move.
    damagedWheelData = originalWheelData;
}

// An impulse of 20000 gives 2. If the collision has a body of mass 1500, that becomes 3; without a
// body the impulse alone counts.
float Vexo_Damage::StrengthOf(const Collision& collision) {
    float strength = glm::length(collision.impulse) / 10000.0f;
    if (collision.body) {
        strength *= collision.body->mass / 1000.0f;
    }
    return strength;
}

void Vexo_Damage::OnCollision(const Collision& collision) {
    if (!carController || !initialized || !carController->useDamage || !collision.collider ||
        !Layers::Contains(damageFilter, collision.collider->Object().Layer())) {
        return;
    }
    float strength = StrengthOf(collision);
    // A weak blow counts as nothing, and a very hard one is capped at 10, which bounds the damage
    // from a single collision.
    strength = strength < minimumCollisionImpulse ? 0.0f : std::min(strength, 10.0f);
    // Written as a negated test, so that a strength that is not a number also ends here. The check
    // for contacts keeps the average below from dividing by zero.
    if (!(strength > 0.0f) || collision.contacts.empty()) {
        return;
    }
    // A blow abandons a repair that is still easing the car back.
    repairNow = false;
    repaired = false;
    // These two flags together make UpdateDamage start moving things.
    deformingNow = true;
    deformed = false;

    contactPoint = Vec3(0.0f);
    for (const ContactPoint& contact : collision.contacts) {
        contactPoint += contact.point;
    }
    // The steps below all measure from this one average point, however many contacts there were.
    contactPoint /= static_cast<float>(collision.contacts.size());

    if (meshDeformation && !meshFilters.empty()) {
        DamageMesh(strength);
    }
    if (wheelDamage && !wheels.empty()) {
        DamageWheel(strength);
    }
    if (partDamage && !detachableParts.empty()) {
        DamagePart(strength);
    }
    if (lightDamage && !lights.empty()) {
        DamageLight(strength);
    }
}

void Vexo_Damage::DamageMesh(float strength) {
    if (!initialized || meshFilters.empty()) {
        return;
    }
    // This changes the stored targets and marks the meshes as pending; the visible meshes follow
    // in UpdateDamage.
    DentMeshes(carController->GetTransform(), strength);
}

// Dents the meshes at a given point and shows the result at once, without easing. The transform is
// passed in, so it needs Initialize to have run but no collision.
void Vexo_Damage::DentAt(const Transform& car, const Vec3& worldContact, float strength) {
    if (!initialized) {
        return;
    }
    contactPoint = worldContact;
    DentMeshes(car, strength);
    for (std::size_t i = 0; i < meshDeformPending.size(); ++i) {
        if (meshDeformPending[i]) {
            // Cleared, so that UpdateDamage does not upload the same dent again.
            meshDeformPending[i] = false;
            UploadMesh(i, damagedMeshData[i].meshVerts);
        }
    }
}

void Vexo_Damage::DentMeshes(const Transform& car, float strength) {
    EnsureMeshData();
    // Towards the car's middle, worked out in the car's frame and applied in each mesh's.
    const Vec3 push = -NormalizedOrZero(car.InverseTransformPoint(contactPoint));
    const float radiusSquared = damageRadius * damageRadius;
    // Keeps the division below from hitting zero when the radius is 0.
    const float reach = std::max(damageRadius, 1e-4f);
    // The depth at the contact itself: a multiplier of 1 and a strength of 2 give 0.2.
    const float depth = damageMultiplier / 10.0f * strength;
    for (std::size_t i = 0; i < meshFilters.size(); ++i) {
        MeshRenderer* renderer = meshFilters[i].Get();
        if (!renderer || !renderer->mesh || !renderer->Object().IsActiveInHierarchy()) {
            continue;
        }
        const Vec3 local = renderer->GetTransform().InverseTransformPoint(contactPoint);
        // A cheap test against the mesh's box first, so that the vertices of meshes out of reach
        // are not walked through.
        const Vec3 nearest = meshLocalBounds[i].ClosestPoint(local);
        if (meshLocalBounds[i].IsEmpty() || glm::dot(nearest - local, nearest - local) > radiusSquared) {
            continue;
        }
        std::vector<Vec3>& target = damagedMeshData[i].meshVerts;
        const std::vector<Vec3>& original = originalMeshData[i].meshVerts;
        bool touched = false;
        for (std::size_t v = 0; v < target.size(); ++v) {
            const Vec3 offset = target[v] - local;
            const float distanceSquared = glm::dot(offset, offset);
            if (distanceSquared > radiusSquared) {
                continue;
            }
            // The push fades in a straight line to nothing at the radius. With a depth of 0.2 and
            // a radius of 0.5, a vertex 0.25 away moves by 0.1.
            const float t = std::clamp(std::sqrt(distanceSquared) / reach, 0.0f, 1.0f);
            // The limit is measured from the original vertex, not from the last dent, so repeated
            // blows cannot add up beyond maximumDamage.
            target[v] = Limited(target[v] + push * (depth * (1.0f - t)), original[v], maximumDamage);
            touched = true;
        }
        if (touched) {
            // Stays set until a repair is done, and tells a Fast repair which meshes to restore.
            // The pending flag just says that the visible mesh lags behind its target.
            meshEverDeformed[i] = true;
            meshDeformPending[i] = true;
        }
    }
}

void Vexo_Damage::UploadMesh(std::size_t index, const std::vector<Vec3>& vertices) {
    const std::shared_ptr<Mesh> mesh = meshFilters[index] ? meshFilters[index]->OwnMesh() : nullptr;
    // A mesh whose vertex count no longer matches is left as it is.
    if (!mesh || mesh->positions.size() != vertices.size()) {
        return;
    }
    mesh->positions = vertices;
    if (recalculateNormals) {
        mesh->RecalculateNormals();
    }
    // The bounds are measured again by MarkChanged; without it the mesh keeps the box it had.
    mesh->MarkChanged();
}

float Vexo_Damage::Step() const {
    // A step of 0.02 s covers 0.1 of the remaining way. The clamp stops a long frame from
    // overshooting: 0.3 s would give 1.5.
    return std::clamp(EaseRate * Time::Delta(), 0.0f, 1.0f);
}

void Vexo_Damage::UpdateDamage() {
    if (!carController || !initialized) {
        return;
    }
    // Done before the early return, so that the undamaged shapes are stored as early as possible
    // and not first after a blow.
    EnsureMeshData();
    if (deformed || !deformingNow) {
        return;
    }
    // Taken as finished for now; Accurate mode sets it back below while there is time left.
    deformed = true;
    deformationTime += Time::Delta();
    const bool fast = deformationMode == DeformationMode::Fast;
    const float step = Step();
    for (std::size_t i = 0; i < meshFilters.size() && i < meshDeformPending.size(); ++i) {
        if (!meshDeformPending[i]) {
            continue;
        }
        if (fast) {
            UploadMesh(i, damagedMeshData[i].meshVerts);
            meshDeformPending[i] = false;
            continue;
        }
        const std::shared_ptr<Mesh> mesh = meshFilters[i] ? meshFilters[i]->OwnMesh() : nullptr;
        if (!mesh) {
            continue;
        }
        // Eases from the shape that is visible now, so a new blow during the movement just changes
        // the target.
        workVerts = mesh->positions;
        const std::vector<Vec3>& target = damagedMeshData[i].meshVerts;
        for (std::size_t v = 0; v < workVerts.size() && v < target.size(); ++v) {
            workVerts[v] = math::Lerp(workVerts[v], target[v], step);
        }
        UploadMesh(i, workVerts);
    }
    for (std::size_t i = 0; i < wheels.size() && i < damagedWheelData.size(); ++i) {
        if (wheels[i]) {
            Transform& transform = wheels[i]->GetTransform();
            const Vec3& target = damagedWheelData[i].wheelPosition;
            // The wheel's rotation is left alone, as the targets are used for the position alone.
            transform.SetLocalPosition(fast ? target : math::Lerp(transform.LocalPosition(), target, step));
        }
    }
    if (fast) {
        deformingNow = false;
        deformationTime = 0.0f;
    } else if (deformationTime <= 1.0f) {
        // Keeps the easing going for a second. At 0.02 s a step, 50 steps of 0.1 leave about 0.5%
        // of the way.
        deformed = false;
    } else {
        deformingNow = false;
        deformationTime = 0.0f;
        meshDeformPending.assign(meshDeformPending.size(), false);
    }
}

void Vexo_Damage::UpdateRepair() {
    // A repair runs whenever one is asked for: a car that has not been hit this launch may still carry loaded dents, a
    // flat tyre or a lost part.
    if (!carController || !initialized || !repairNow) {
        return;
    }
    EnsureMeshData();
    // Assumed until RepairMeshes or RepairWheels finds something still too far from home, so it
    // has to be set afresh in each update.
    repaired = true;
    // A step of 1 puts the wheels home in a single update.
    const float step = deformationMode == DeformationMode::Fast ? 1.0f : Step();
    RepairMeshes(step);
    RepairWheels(step);
    for (const Ref<Vexo_DetachablePart>& part : detachableParts) {
        // Parts and lights are restored in every update of a repair, not eased, so OnRepair has to
        // bear repeated calls.
        if (part) {
            part->OnRepair();
        }
    }
    for (const Ref<Vexo_Light>& light : lights) {
        if (light) {
            light->strength = light->orgStrength;
            light->broken = false;
        }
    }
    // While something is still on its way, repairNow stays set and the next update goes on.
    if (repaired) {
        repairNow = false;
        meshEverDeformed.assign(meshEverDeformed.size(), false);
        meshDeformPending.assign(meshDeformPending.size(), false);
    }
}

void Vexo_Damage::RepairMeshes(float step) {
    const bool fast = deformationMode == DeformationMode::Fast;
    for (std::size_t i = 0; i < meshFilters.size() && i < originalMeshData.size(); ++i) {
        const std::shared_ptr<Mesh> mesh = meshFilters[i] ? meshFilters[i]->OwnMesh() : nullptr;
        const std::vector<Vec3>& original = originalMeshData[i].meshVerts;
        if (!mesh || mesh->positions.size() != original.size()) {
            continue;
        }
        if (fast) {
            // Meshes without dents are spared the upload.
            if (meshEverDeformed[i]) {
                damagedMeshData[i].meshVerts = original;
                UploadMesh(i, original);
            }
            continue;
        }
        workVerts = mesh->positions;
        for (std::size_t v = 0; v < workVerts.size(); ++v) {
            workVerts[v] = math::Lerp(workVerts[v], original[v], step);
            // A vertex 0.1 away has 0.09 left after a step of 0.1. One vertex beyond the threshold
            // is enough to keep the repair running.
            if (glm::distance(workVerts[v], original[v]) > minimumVertDistanceForDamagedMesh) {
                repaired = false;
            }
        }
        // The target follows the repaired shape. Otherwise UpdateDamage could pull the mesh back
        // to the old dent, and the next blow would build on it.
        damagedMeshData[i].meshVerts = workVerts;
        UploadMesh(i, workVerts);
    }
}

void Vexo_Damage::RepairWheels(float step) {
    // Without matching wheel data there is no stored home, so the easing is skipped, but the
    // restoring below still runs.
    if (originalWheelData.size() == wheels.size() && damagedWheelData.size() == wheels.size()) {
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            if (!wheels[i]) {
                continue;
            }
            Transform& transform = wheels[i]->GetTransform();
            const Vec3& home = originalWheelData[i].wheelPosition;
            const Vec3 position = math::Lerp(transform.LocalPosition(), home, step);
            if (glm::distance(position, home) > minimumVertDistanceForDamagedMesh) {
                repaired = false;
            }
            transform.SetLocalPose({position, math::Identity});
            // Moves the target along too, for the same reason as with the meshes.
            damagedWheelData[i].wheelPosition = position;
        }
    }
    // Put back what came off, and pump up every tyre, whether or not the wheels were ever pushed.
    for (const Ref<SceneObject>& model : _hiddenWheelModels) {
        if (model) {
            model->SetActive(true);
        }
    }
    _hiddenWheelModels.clear();
    const auto restore = [](Vexo_WheelCollider& wheel) {
        wheel.Object().SetActive(true);
        wheel.Inflate();
    };
    // The damage list may be empty or hold other wheels than the car's own list, so both are gone
    // through. A wheel in both is simply restored twice.
    for (const Ref<Vexo_WheelCollider>& wheel : wheels) {
        if (wheel) {
            restore(*wheel);
        }
    }
    for (const Ref<Vexo_WheelCollider>& wheel : carController->AllWheelColliders()) {
        if (wheel) {
            restore(*wheel);
        }
    }
    // Takes back what DetachWheel set.
    carController->ESPBroken = false;
}

void Vexo_Damage::DamageWheel(float strength) {
    // The homes are stored at the first blow, before this damage has moved a wheel.
    if (originalWheelData.size() != wheels.size() || originalWheelData.empty()) {
        CheckWheelData();
    }
    const Transform& car = carController->GetTransform();
    // Points from the car to the contact; the wheels are pushed the other way, in towards the car.
    const Vec3 away = NormalizedOrZero(contactPoint - car.Position());
    const float radiusSquared = wheelDamageRadius * wheelDamageRadius;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Vexo_WheelCollider* wheel = wheels[i].Get();
        if (!wheel || !wheel->Object().IsActiveInHierarchy()) {
            continue;
        }
        const float radius = wheel->WheelCollider().radius;
        const Bounds bounds = Bounds::FromCenter(wheel->GetTransform().Position(), Vec3(radius * 2.0f));
        const Vec3 nearest = bounds.ClosestPoint(contactPoint);
        const float distanceSquared = glm::dot(nearest - contactPoint, nearest - contactPoint);
        if (distanceSquared >= radiusSquared) {
            continue;
        }
        const float t = std::min(distanceSquared / radiusSquared, 1.0f);
        // The push falls to half at the edge of the radius, by the squared distance. A multiplier
        // of 1 and a strength of 3 give 0.1 at the contact and 0.0875 at half the radius.
        const float amount = wheelDamageMultiplier * strength / 30.0f * (1.0f - 0.5f * t);
        const Transform* parent = wheel->GetTransform().Parent();
        // The push is in world space but the target is stored relative to the wheel's parent, so
        // it is converted there and back. It starts from the stored target, since the wheel itself
        // may still be easing towards it.
        const Vec3 world =
            parent ? parent->TransformPoint(damagedWheelData[i].wheelPosition) : damagedWheelData[i].wheelPosition;
        const Vec3 moved = world - away * amount;
        const Vec3 target = parent ? parent->InverseTransformPoint(moved) : moved;
        // A wheel pushed too far from home comes off. With maximumDamage at 0 or less there is no
        // such distance and wheels stay on.
        if (maximumDamage > 0.0f && glm::distance(target, originalWheelData[i].wheelPosition) > maximumDamage &&
            wheelDetachment) {
            DetachWheel(*wheel);
            continue;
        }
        damagedWheelData[i].wheelPosition = target;
    }
}

void Vexo_Damage::DetachWheel(Vexo_WheelCollider& wheel) {
    wheel.Object().SetActive(false);
    carController->ESPBroken = true;
    // Without a model there is nothing to see rolling away, so switching the collider off is all.
    if (!wheel.wheelModel) {
        return;
    }
    // The loose copy is left to roll where it will; the original comes back with a repair.
    SceneObject& model = wheel.wheelModel->Object();
    SceneObject& loose = Instantiate(model, {.pose = model.GetTransform().GetPose(), .active = true});
    // The copy does not hang under the car, so it has to carry the model's full scale itself.
    loose.GetTransform().SetLocalScale(model.GetTransform().Scale());
    auto& body = loose.AddComponent<RigidBody>();
    body.mass = 20.0f;
    body.drag = 0.01f;
    body.angularDrag = 0.1f;
    body.interpolate = true;
    if (const std::shared_ptr<Mesh> mesh = BiggestMesh(loose)) {
        const Vec3 center =
            loose.GetTransform().InverseTransformPoint(Vexo_GetBounds::GetBoundsCenter(loose.GetTransform()));
        // The holder sits at the wheel's middle and the points are shifted back by the same
        // amount, so the hull still matches the mesh.
        SceneObject& holder = loose.AddChild("Mesh Collider", center);
        auto& hull = holder.AddComponent<HullCollider>();
        for (const Vec3& point : mesh->positions) {
            hull.points.push_back(point - center);
        }
    }
    model.SetActive(false);
    // Remembered so that RepairWheels can show it again.
    _hiddenWheelModels.emplace_back(&model);
}

void Vexo_Damage::DamagePart(float strength) {
    const float radiusSquared = partDamageRadius * partDamageRadius;
    for (const Ref<Vexo_DetachablePart>& ref : detachableParts) {
        Vexo_DetachablePart* part = ref.Get();
        if (!part || !part->Object().IsActiveInHierarchy() || part->broken) {
            continue;
        }
        const float before = part->strength;
        if (!part->partCollider) {
            // Without a collider the part's own position is measured, and a hit within the radius
            // costs the full strength times 10, with no fading.
            if (glm::distance(part->GetTransform().Position(), contactPoint) < partDamageRadius) {
                part->strength = std::max(0.0f, part->strength - strength * 10.0f);
            }
        } else {
            const Vec3 nearest = part->partCollider->WorldBounds().ClosestPoint(contactPoint);
            const float distanceSquared = glm::dot(nearest - contactPoint, nearest - contactPoint);
            if (distanceSquared <= radiusSquared) {
                // With a collider the nearest point of its box counts, and the loss fades to half
                // at the edge. A multiplier of 1 and a strength of 2 cost 20 at the contact and 10
                // at the radius.
                const float t = std::min(distanceSquared / radiusSquared, 1.0f);
                part->strength =
                    std::max(0.0f, part->strength - partDamageMultiplier * strength * (1.0f - 0.5f * t) * 10.0f);
            }
        }
        // The joint is looked at just when this blow cost the part some strength.
        if (part->strength != before) {
            part->CheckJoint();
        }
    }
}

void Vexo_Damage::DamageLight(float strength) {
    const float radiusSquared = lightDamageRadius * lightDamageRadius;
    for (const Ref<Vexo_Light>& ref : lights) {
        Vexo_Light* light = ref.Get();
        if (!light || !light->Object().IsActiveInHierarchy() || !light->isBreakable || light->broken) {
            continue;
        }
        const Vec3 offset = light->GetTransform().Position() - contactPoint;
        const float distanceSquared = glm::dot(offset, offset);
        if (distanceSquared >= radiusSquared) {
            continue;
        }
        const float t = std::min(distanceSquared / radiusSquared, 1.0f);
        // A multiplier of 1 and a strength of 1 cost 20 at the contact and nearly 10 close to the
        // edge. The strength stops at 0.
        light->strength =
            std::max(0.0f, light->strength - lightDamageMultiplier * strength * (1.0f - 0.5f * t) * 20.0f);
        // A broken light is passed over by later blows until a repair clears the flag.
        if (light->strength <= static_cast<float>(light->breakPoint)) {
            light->broken = true;
        }
    }
}

// Forgets the car and drops all lists, which stops the update methods until Initialize runs again.
// It does not restore anything: a wanted repair has to finish first, because the undamaged shapes
// and the hidden wheel models are forgotten here.
void Vexo_Damage::Cleanup() {
    deformationTime = 0.0f;
    repairNow = false;
    deformingNow = false;
    // Both count as done, so no work is left waiting.
    repaired = true;
    deformed = true;
    contactPoint = Vec3(0.0f);
    originalMeshData.clear();
    damagedMeshData.clear();
    originalWheelData.clear();
    damagedWheelData.clear();
    meshLocalBounds.clear();
    meshEverDeformed.clear();
    meshDeformPending.clear();
    workVerts.clear();
    meshFilters.clear();
    detachableParts.clear();
    lights.clear();
    wheels.clear();
    _hiddenWheelModels.clear();
    carController = nullptr;
    initialized = false;
}

// Detachable parts

void Vexo_DetachablePart::OnCreate() {
    // OnRepair gives the part this strength again.
    orgStrength = strength;
    if (!partCollider) {
        partCollider = Object().GetComponentInChildren<Collider>(Include::Inactive);
    }
    if (partCollider) {
        // The collider stays off while the part is on the car; CheckJoint turns it on when the
        // part falls off.
        partCollider->SetEnabled(false);
    }
    if (body && ZAD) {
        body->SetCenterOfMass(GetTransform().InverseTransformPoint(ZAD->Position()));
    }
    // Without a joint the part cannot hang loose, so the component switches itself off and the
    // setup below is skipped.
    if (!joint) {
        SetEnabled(false);
        return;
    }
    joint->movesConnectedBody = false;
    // Both sets are copied before the live joint is changed, since the loose one is the joint as
    // it was set up.
    jointProperties.loose = *joint;
    jointProperties.locked = *joint;
    jointProperties.locked.LockAll();
    // The parent and the place on it are what OnRepair goes back to after the part has left the
    // car.
    jointProperties.originalParent = Object().Parent();
    jointProperties.localPosition = GetTransform().LocalPosition();
    jointProperties.localRotation = GetTransform().LocalRotation();
    // Kept apart from the joint, which is destroyed when the part falls off, while a repair needs
    // the body for a new one.
    connectedBody = connectedBody ? connectedBody : Ref<RigidBody>(joint->ConnectedBody());
    if (lockAtStart) {
        // The cast assigns the parameters alone, and the joint stays the same object.
        static_cast<JointParameters&>(*joint) = jointProperties.locked;
    }
    // A whole part rides as a plain child of the car; it only gets a body of its own once it hangs loose.
    SetBodySimulated(false);
}

void Vexo_DetachablePart::SetBodySimulated(bool simulated) {
    // Leaving early when nothing changes also keeps a part that already swings from having its
    // speed overwritten at each further blow.
    if (!body || body->IsEnabled() == simulated) {
        return;
    }
    body->SetEnabled(simulated);
    if (simulated && connectedBody) {
        // The part starts with the speed that the car has at this spot, turning included; from
        // rest it would be left behind at once.
        body->SetVelocity(connectedBody->VelocityAt(GetTransform().Position()));
        body->SetAngularVelocity(connectedBody->AngularVelocity());
    }
}

// Compares the strength with two limits, the one for falling off first. With a loosePoint of 50
// and a detachPoint of 10, a strength of 40 lets the part hang and 8 makes it fall. A part that is
// not breakable gets no further than loose.
void Vexo_DetachablePart::CheckJoint() {
    if (broken) {
        return;
    }
    if (isBreakable && strength <= static_cast<float>(detachPoint)) {
        if (partCollider) {
            partCollider->SetEnabled(true);
        }
        broken = true;
        SetBodySimulated(true);
        if (joint) {
            joint->DestroyNow();
            joint = nullptr;
        }
        Object().SetParent(nullptr);
        // Renewing gives a token that OnRepair can cancel, so a part repaired in time is not
        // switched off afterwards.
        DeactivateLater(deactiveAfterSeconds, _pendingDeactivation.Renew(Lifetime())).Forget();
    } else if (strength <= static_cast<float>(loosePoint)) {
        if (partCollider) {
            partCollider->SetEnabled(false);
        }
        if (joint) {
            // Gives back the freedom that the locked set took away; the part stays joined to the
            // car.
            static_cast<JointParameters&>(*joint) = jointProperties.loose;
        }
        SetBodySimulated(true);
    }
}

Task<> Vexo_DetachablePart::DeactivateLater(float seconds, CancellationToken token) {
    co_await Delay(seconds, token);
    Object().SetActive(false);
}

void Vexo_DetachablePart::OnPhysicsStep() {
    if (!IsLoose() || addTorqueAfterLoose == Vec3(0.0f) || !body) {
        return;
    }
    // The torque grows with the speed along the part's own z axis and turns round when it moves
    // backwards: 2 on an axis gives 30 at 15 m/s and -30 at -15 m/s.
    const float forwardSpeed = GetTransform().InverseTransformDirection(body->Velocity()).z;
    body->AddLocalTorque(addTorqueAfterLoose * forwardSpeed);
}

void Vexo_DetachablePart::OnRepair() {
    // Cancelled first, or the waiting task could switch the part off again after its return.
    _pendingDeactivation.Cancel();
    Object().SetActive(true);
    if (partCollider) {
        partCollider->SetEnabled(false);
    }
    // Back where it hangs on the car, still or fallen off.
    if (SceneObject* parent = jointProperties.originalParent.Get(); parent && Object().Parent() != parent) {
        Object().SetParent(parent, SceneObject::Keep::LocalPose);
    }
    // The body is stopped before the part is put in place, so it rides as a plain child again.
    SetBodySimulated(false);
    GetTransform().SetLocalPose({jointProperties.localPosition, jointProperties.localRotation});
    // A part that fell off lost its joint and gets a new, locked one, provided the body to hang on
    // is known. One that was merely loose has its joint locked again.
    if (!joint && connectedBody) {
        joint = &Object().AddComponent<Joint>();
        static_cast<JointParameters&>(*joint) = jointProperties.locked;
        joint->movesConnectedBody = false;
        joint->Connect(connectedBody.Get());
    } else if (joint) {
        static_cast<JointParameters&>(*joint) = jointProperties.locked;
    }
    // DamagePart takes the part into account again from here on.
    broken = false;
    strength = orgStrength;
}

} // namespace tolvane
