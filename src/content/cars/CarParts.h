#pragma once

#include "content/cars/CarGeometry.h"
#include "engine/math/Bounds.h"
#include "engine/scene/SceneObject.h"

#include <array>
#include <vector>

namespace tolvane {

class Label;
class MeshRenderer;

/// What `DressCar` has built, for behaviours to be wired to. Every renderer has a single material, in slot 0.
struct CarParts {
    /// From the camera to the car, in metres. Within it every part is drawn; beyond it the coarse body stands in for
    /// the panels, the glass and the cabin, while the lamps and coarse wheels, still turning and in the rim's colour,
    /// stay until the far level.
    static constexpr float DetailedUntil = 12.0f;

    /// A panel that can come off. Its object stands unrotated at the hinge.
    struct LoosePanel {
        BodyPanel panel = BodyPanel::Hood;
        Ref<SceneObject> object;
        Bounds bounds; // in the object's space
    };

    struct Wheel {
        Ref<SceneObject> hub;               // its +x points away from the car
        std::vector<Ref<SceneObject>> rims; // in the order of `RimDesigns`; only the stock rim is active
        std::vector<Ref<MeshRenderer>> rimRenderers;
        Ref<SceneObject> brakes;   // below the hub: the disc and the caliper
        Ref<MeshRenderer> caliper; // on the object "NonRotating"
    };

    struct Lamps {
        Ref<MeshRenderer> head;       // always lit
        Ref<MeshRenderer> running;    // the tail lamps, dim
        Ref<MeshRenderer> brake;      // the same, bright; disabled
        Ref<MeshRenderer> tailFlares; // their halos, tinted by "_BaseColor"
        // These glow by "_EmissionColor".
        Ref<MeshRenderer> reverse;
        Ref<MeshRenderer> leftIndicators;
        Ref<MeshRenderer> rightIndicators;

        // The middles of the right-hand lamps, in the car's frame.
        Vec3 headPosition{0.0f};
        Vec3 tailPosition{0.0f};
        Vec3 reversePosition{0.0f};
        Vec3 indicatorPosition{0.0f}; // at the tail
    };

    struct Plate {
        Ref<SceneObject> holder;
        Ref<MeshRenderer> board; // its texture is "_BaseMap"
        Ref<Label> text;
    };

    /// All but the wheel are empty markers that face the way the car does.
    struct DriverPlace {
        Ref<SceneObject> seat;          // where the hips rest
        Ref<SceneObject> steeringWheel; // turns about its local z
        Ref<SceneObject> leftHand;      // the hands are children of the wheel
        Ref<SceneObject> rightHand;
        Ref<SceneObject> leftFoot;
        Ref<SceneObject> rightFoot;
    };

    Ref<SceneObject> body;
    std::vector<Ref<MeshRenderer>> paint;     // of both levels of detail
    std::vector<Ref<MeshRenderer>> scrapable; // the near paint; its vertex red is damage
    std::vector<Ref<MeshRenderer>> dentable;  // the whole near body, but not its shadow, neon, halos or far level
    Ref<MeshRenderer> glass;
    std::vector<LoosePanel> loosePanels;

    std::array<Wheel, 4> wheels; // as given to `DressCar`
    int stockRim = 0;

    Lamps lamps;
    std::vector<Vec3> exhaustTips; // in the car's frame; they blow towards -z
    Plate longPlate;               // the stock one
    Plate shortPlate;              // inactive
    DriverPlace driver;

    Ref<SceneObject> groundDecals; // lies at the car's origin; carries the contact shadow and the neon
    Ref<SceneObject> neon;         // inactive
    Ref<MeshRenderer> neonGlow;    // tinted by "_Color"
};

/// Builds all that is seen of a car below `car`, and its wheels below `wheelModels`, which stand unrotated at the
/// wheels' centres. It adds no behaviour.
CarParts DressCar(SceneObject& car, const std::array<SceneObject*, 4>& wheelModels, const CarSpec& spec);

/// A car without physics or behaviour, standing on its wheels at `root`.
CarParts BuildDisplayCar(SceneObject& root, const CarSpec& spec);

} // namespace tolvane
