#pragma once

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/physics/JointParameters.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <vector>

namespace tolvane {

struct Collision;
class Collider;
class Joint;
class MeshRenderer;
class RigidBody;
class Vexo_CarControllerV4;
class Vexo_Light;
class Vexo_WheelCollider;

/// A hood, trunk, door, bumper or wing that hangs from the car by a joint, comes loose when it is hit hard enough and
/// falls off when it is hit harder. A repair puts it back.
class Vexo_DetachablePart final : public Component {
public:
    enum class PartType { Hood, Trunk, Door, Bumper_F, Bumper_R };

    /// The joint's authored freedoms, and where the part sits on its parent, so that a new joint can be made.
    struct Vexo_Joint {
        JointParameters loose;           // what the joint allows once the part hangs loose
        JointParameters locked;          // what it allows while the part is whole
        Ref<SceneObject> originalParent; // the part's parent while it is on the car
        Vec3 localPosition{0.0f};
        Quat localRotation = math::Identity;
    };

    Ref<Joint> joint;
    Ref<RigidBody> body;
    Ref<RigidBody> connectedBody; // the car's, which the joint holds on to
    Vexo_Joint jointProperties;
    Ref<Transform> ZAD; // centre of mass; optional
    Ref<Collider> partCollider;
    PartType partType = PartType::Hood;
    bool lockAtStart = true;
    float strength = 100.0f;
    float orgStrength = 100.0f;
    bool isBreakable = true;
    bool broken = false;
    int loosePoint = 60;  // at or below it the part hangs loose
    int detachPoint = 10; // at or below it a breakable part falls off
    float deactiveAfterSeconds = 5.0f;
    Vec3 addTorqueAfterLoose{0.0f}; // N m per m/s of the part's forward speed, while it hangs loose

    bool IsLoose() const { return !broken && strength <= static_cast<float>(loosePoint); }

    /// Called after every change of `strength`.
    void CheckJoint();
    /// Whole again, on the car, and no longer waiting to be switched off.
    void OnRepair();

private:
    void OnCreate() override;
    void OnPhysicsStep() override;

    Task<> DeactivateLater(float seconds, CancellationToken token);
    void SetBodySimulated(bool simulated);

    CancellationSource _pendingDeactivation;
};

/// What collisions do to one car: they dent its body meshes, push its wheels out of place or knock one off, and weaken
/// its lights and detachable parts. A repair brings everything back to the shape captured at set-up. The controller
/// owns it, sets it up at the first blow (or the damage file does, before loading dents) and steps it every frame. It
/// is no component: its lists are filled by `Initialize` or from outside.
class Vexo_Damage {
public:
    enum class DeformationMode { Accurate, Fast };

    /// The vertices of one mesh, in its own frame.
    struct OriginalMeshVerts {
        std::vector<Vec3> meshVerts;
    };
    /// A wheel's local pose.
    struct OriginalWheelPos {
        Vec3 wheelPosition{0.0f};
        Quat wheelRotation = math::Identity;
    };

    Ref<Vexo_CarControllerV4> carController;
    bool automaticInstallation = true; // Initialize collects meshes, lights, parts and wheels itself
    bool initialized = false;

    bool meshDeformation = true;
    DeformationMode deformationMode = DeformationMode::Fast;
    LayerMask damageFilter = Layers::All; // only what is on these layers does damage
    float damageRadius = 0.75f;           // m around the contact in which vertices move
    float damageMultiplier = 1.0f;
    float maximumDamage = 0.5f;           // m a vertex or wheel may move from where it was; 0 or less: no limit
    float minimumCollisionImpulse = 0.5f; // in 10,000 N s, scaled by the other body's mass in tonnes
    float minimumVertDistanceForDamagedMesh = 0.002f; // m; an Accurate repair ends when all are nearer than this

    std::vector<OriginalMeshVerts> originalMeshData;
    std::vector<OriginalMeshVerts> damagedMeshData; // the shape the meshes are heading for
    std::vector<OriginalWheelPos> originalWheelData;
    std::vector<OriginalWheelPos> damagedWheelData;

    bool repairNow = false;
    bool repaired = true;
    bool deformingNow = false;
    bool deformed = true;
    float deformationTime = 0.0f; // s
    bool recalculateNormals = true;
    bool recalculateBounds = true;

    bool wheelDamage = true;
    float wheelDamageRadius = 1.0f;
    float wheelDamageMultiplier = 1.0f;
    bool wheelDetachment = true;

    bool lightDamage = true;
    float lightDamageRadius = 0.5f;
    float lightDamageMultiplier = 1.0f;

    bool partDamage = true;
    float partDamageRadius = 1.0f;
    float partDamageMultiplier = 1.0f;

    std::vector<Ref<MeshRenderer>> meshFilters;
    std::vector<Ref<Vexo_DetachablePart>> detachableParts;
    std::vector<Ref<Vexo_Light>> lights;
    std::vector<Ref<Vexo_WheelCollider>> wheels;

    Vec3 contactPoint{0.0f}; // the middle of the last damaging blow, in the world
    std::vector<Bounds> meshLocalBounds;
    std::vector<bool> meshEverDeformed;  // dented since the last repair; the damage file saves these
    std::vector<bool> meshDeformPending; // the target changed and has yet to reach the mesh
    std::vector<Vec3> workVerts;

    void Initialize(Vexo_CarControllerV4& car);
    /// Captures the meshes' shapes when that has not been done for the present list.
    void EnsureMeshData();
    void OnCollision(const Collision& collision);
    void UpdateDamage();
    void UpdateRepair();
    void Cleanup();

    void GetMeshes(std::vector<Ref<MeshRenderer>> meshes) { meshFilters = std::move(meshes); }
    void GetLights(std::vector<Ref<Vexo_Light>> list) { lights = std::move(list); }
    void GetParts(std::vector<Ref<Vexo_DetachablePart>> list) { detachableParts = std::move(list); }
    void GetWheels(std::vector<Ref<Vexo_WheelCollider>> list) { wheels = std::move(list); }

    /// Gives a mesh the vertices of `damagedMeshData`, with its normals and bounds as switched.
    void UploadMesh(std::size_t index, const std::vector<Vec3>& vertices);

    /// The strength of a blow, 0..10, in the units of the thresholds above.
    static float StrengthOf(const Collision& collision);

    /// Each step of a blow, for when the contact is known: all take the strength of `StrengthOf`.
    void DamageMesh(float strength);
    /// Dents the meshes at once, as a blow at that point would, in the frame of `car`; for a car without a controller.
    void DentAt(const Transform& car, const Vec3& worldContact, float strength);
    void DamageWheel(float strength);
    void DamagePart(float strength);
    void DamageLight(float strength);

private:
    void CollectProperMeshFilters();
    void DentMeshes(const Transform& car, float strength);
    void CheckMeshData();
    void CheckWheelData();
    void DetachWheel(Vexo_WheelCollider& wheel);
    void RepairMeshes(float step);
    void RepairWheels(float step);
    float Step() const;

    std::vector<Ref<SceneObject>> _hiddenWheelModels; // put away while a loose copy rolls about
};

} // namespace tolvane
