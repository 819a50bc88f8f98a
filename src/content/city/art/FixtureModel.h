#pragma once

#include "content/city/art/CityGeometry.h"

namespace tolvane {

/// One kind of fixture in its own space, standing on the origin and facing +Z. Every one of that kind is a copy.
struct FixtureModel {
    FixtureModel() {
        street.SetUv(PlainTexel);
        farStreet.SetUv(PlainTexel);
        trim.SetUv(PlainTexel);
    }

    MeshBuilder bulk; // its outline from afar; nearer layers may wrap it
    /// Drawn in the place of `bulk` where its cell is farther off still, where the outline is a few pixels across.
    MeshBuilder farBulk;
    MeshBuilder street;
    /// Drawn in the place of `street` where its cell is far off, with fewer faces; when empty, `street` is drawn there.
    MeshBuilder farStreet;
    MeshBuilder trim;
    MeshBuilder facades;
    MeshBuilder signs;
    MeshBuilder water;
    std::vector<CityGeometry::Box> solids;
    std::vector<CityGeometry::Box> foliage;

    void AddSolid(const Vec3& foot, const Vec3& size) { solids.push_back({foot + math::Up * (0.5f * size.y), size}); }
    void AddPost(const Vec3& foot, float thickness, float height) { AddSolid(foot, {thickness, height, thickness}); }
    /// A box well inside the leaves, so that the camera keeps clear of them without stopping short in the open.
    void AddLeaves(const Vec3& center, const Vec3& size) { foliage.push_back({center, size}); }
};

/// Each takes the model to fill and the variant, which is below VariantCount.
namespace fixtures {

inline constexpr int VariantCount = 6;

// Plants.cpp
void LeafyTree(FixtureModel& model, int variant);
void BlossomTree(FixtureModel& model, int variant);
void Conifer(FixtureModel& model, int variant);
void Palm(FixtureModel& model, int variant);
void Bush(FixtureModel& model, int variant);
void Rock(FixtureModel& model, int variant);

// Furniture.cpp
void StreetLamp(FixtureModel& model, int variant);
void Floodlight(FixtureModel& model, int variant);
void Signal(FixtureModel& model, int variant);
void StopSign(FixtureModel& model, int variant);
void Bench(FixtureModel& model, int variant);
void BusShelter(FixtureModel& model, int variant);
void Billboard(FixtureModel& model, int variant);
void Parasol(FixtureModel& model, int variant);
void TyreStack(FixtureModel& model, int variant);
void Windsock(FixtureModel& model, int variant);
void Gateway(FixtureModel& model, int variant);
void Flag(FixtureModel& model, int variant);
void Hoarding(FixtureModel& model, int variant);
void Hoop(FixtureModel& model, int variant);
void BeachHut(FixtureModel& model, int variant);

// Harbour.cpp
void Container(FixtureModel& model, int variant);
void Crane(FixtureModel& model, int variant);
void Ship(FixtureModel& model, int variant);
void Yacht(FixtureModel& model, int variant);
void Lighthouse(FixtureModel& model, int variant);
void StorageTank(FixtureModel& model, int variant);

// Landmarks.cpp
void ClockTower(FixtureModel& model, int variant);
void Fountain(FixtureModel& model, int variant);
void Pond(FixtureModel& model, int variant);
void Bandstand(FixtureModel& model, int variant);
void FerrisWheel(FixtureModel& model, int variant);
void PetrolStation(FixtureModel& model, int variant);
void ControlTower(FixtureModel& model, int variant);
void Aeroplane(FixtureModel& model, int variant);
void Grandstand(FixtureModel& model, int variant);

/// Where a turbine's rotor sits on its mast. It turns about Z.
inline constexpr Vec3 TurbineHub{0.0f, 62.0f, 3.6f};
void TurbineMast(FixtureModel& model);
MeshBuilder TurbineRotor();

} // namespace fixtures
} // namespace tolvane
