/*
 * Wires a built car's parts into its customization behaviour, and registers a factory for the
 * catalogue that the looks are picked from. The wiring stores references to renderers and
 * transforms and paints nothing itself, so the parts and the wheel colliders have to be on the car
 * first. The catalogue starts from its default contents; painted art then fills in or replaces
 * parts of it.
 */
#include "content/cars/CustomizationArt.h"

#include "content/cars/CarParts.h"
#include "content/cars/Liveries.h"
#include "content/cars/WheelModels.h"
#include "engine/render/MeshRenderer.h"
#include "garage/customization/VehicleCustomizationBehaviour.h"
#include "garage/customization/VehicleCustomizationCatalog.h"
#include "vehicles/physics/Vexo_WheelCollider.h"

namespace tolvane {

void AddCustomization(SceneObject& root, VehicleID id, const CarParts& parts) {
    auto& look = root.AddComponent<VehicleCustomizationBehaviour>();
    look.vehicleID = id;
    for (const Ref<MeshRenderer>& paint : parts.paint) {
        look.bodyPaintTargets.push_back({paint, 0});
    }
    if (parts.glass) {
        look.glassTargets.push_back({parts.glass, 0});
    }
    for (const CarParts::Wheel& wheel : parts.wheels) {
        if (wheel.caliper) {
            look.caliperTargets.push_back({wheel.caliper, 0});
        }
        VehicleCustomizationBehaviour::WheelCustomization rims;
        // A missing hub or brake group becomes an empty reference, and the wheel still gets its
        // entry, so the entries keep the order of parts.wheels.
        rims.wheelRoot = wheel.hub ? Ref<Transform>(&wheel.hub->GetTransform()) : Ref<Transform>();
        rims.rimVariants = wheel.rims;
        rims.rimVariantRenderers = wheel.rimRenderers;
        rims.brakeDiscGroup = wheel.brakes ? Ref<Transform>(&wheel.brakes->GetTransform()) : Ref<Transform>();
        look.wheels.push_back(std::move(rims));
    }
    look.defaultRimIndex = parts.stockRim;
    // Inactive objects are searched too, because the car may still be inactive while it is being
    // put together.
    for (Vexo_WheelCollider* wheel : root.GetComponentsInChildren<Vexo_WheelCollider>(Include::Inactive)) {
        look.smokeWheelColliders.emplace_back(wheel);
    }
    look.neonDecalsRoot = parts.neon;
    if (parts.neonGlow) {
        look.neonDecalRenderers.push_back(parts.neonGlow);
    }
    look.plateLongRoot = parts.longPlate.holder;
    look.plateLongRenderer = parts.longPlate.board;
    look.plateLongText = parts.longPlate.text;
    look.plateShortRoot = parts.shortPlate.holder;
    look.plateShortRenderer = parts.shortPlate.board;
    look.plateShortText = parts.shortPlate.text;
    look.stockPlateType = PlateType::Long;
}

void RegisterCustomizationCatalog() {
    VehicleCustomizationCatalog::Register([] {
        auto catalog = std::make_shared<VehicleCustomizationCatalog>();
        // Each rim is shown under its own name, with its picture.
        const std::vector<SpritePtr> icons = PaintRimIcons();
        const auto designs = RimDesigns();
        // Stops at the shorter list; icons needs no check of its own, since PaintRimIcons makes
        // one per design.
        for (std::size_t index = 0; index < catalog->rims.size() && index < designs.size(); ++index) {
            catalog->rims[index].displayName = designs[index].name;
            catalog->rims[index].icon = icons[index];
        }
        catalog->plates = PaintPlates();
        catalog->liveries = PaintLiveries();
        return catalog;
    });
}

} // namespace tolvane
