/*
 * Builds one model for each kind and variant of fixture that the plan uses, then copies it into
 * the city's geometry at every place where it stands. ModelFixtures keeps the finished models for
 * the length of the call, ModellerOf finds the function that fills a new one, and Place moves its
 * parts to the world, layer by layer, along with its colliders and leaves. The turbines' masts
 * take the same path with a single shared model.
 */
#include "content/city/art/FixtureModel.h"

#include "content/city/CityPlan.h"
#include "content/city/art/CityModels.h"

namespace tolvane {
namespace {

using Modeller = void (*)(FixtureModel&, int);

Modeller ModellerOf(Fixture::Kind kind) {
    using Kind = Fixture::Kind;
    using namespace fixtures;
    // Built on the first call and kept. A kind without a row here makes at() throw
    // std::out_of_range.
    static const std::map<Kind, Modeller> modellers{
        {Kind::LeafyTree, LeafyTree},
        {Kind::BlossomTree, BlossomTree},
        {Kind::Conifer, Conifer},
        {Kind::Palm, Palm},
        {Kind::Bush, Bush},
        {Kind::Rock, Rock},
        {Kind::StreetLamp, StreetLamp},
        {Kind::Floodlight, Floodlight},
        {Kind::Signal, Signal},
        {Kind::StopSign, StopSign},
        {Kind::Bench, Bench},
        {Kind::BusShelter, BusShelter},
        {Kind::Billboard, Billboard},
        {Kind::Parasol, Parasol},
        {Kind::TyreStack, TyreStack},
        {Kind::Container, Container},
        {Kind::Crane, Crane},
        {Kind::Ship, Ship},
        {Kind::Yacht, Yacht},
        {Kind::Lighthouse, Lighthouse},
        {Kind::StorageTank, StorageTank},
        {Kind::ClockTower, ClockTower},
        {Kind::Fountain, Fountain},
        {Kind::Pond, Pond},
        {Kind::Bandstand, Bandstand},
        {Kind::FerrisWheel, FerrisWheel},
        {Kind::PetrolStation, PetrolStation},
        {Kind::ControlTower, ControlTower},
        {Kind::Aeroplane, Aeroplane},
        {Kind::Windsock, Windsock},
        {Kind::Grandstand, Grandstand},
        {Kind::Gateway, Gateway},
        {Kind::Flag, Flag},
        {Kind::Hoarding, Hoarding},
        {Kind::Hoop, Hoop},
        {Kind::BeachHut, BeachHut},
    };
    return modellers.at(kind);
}

void Place(const FixtureModel& model, const Vec3& position, float yaw, float scale, CityGeometry& geometry) {
    const Mat4 transform = math::Compose(position, math::Euler(0.0f, yaw, 0.0f), Vec3(scale));
    const auto add = [&](CityLayer layer, const MeshBuilder& part) {
        if (!part.IsEmpty()) {
            // The fixture's position picks the cell, so a part that reaches over the cell's edge
            // still stays whole.
            MeshBuilder& pen = geometry.Pen(layer, position);
            // Needs a name although it isn't used again: a temporary would be gone before Append
            // runs.
            const auto placed = pen.At(transform);
            pen.Append(part);
        }
    };
    // A part with a far model goes to the cell's fixtures, which draw one or the other.
    const auto addWithFar = [&](CityLayer layer, const MeshBuilder& part, const MeshBuilder& far) {
        // Without a far model the part joins the cell's common triangles, which are drawn at any
        // distance.
        if (far.IsEmpty()) {
            return add(layer, part);
        }
        CityGeometry::Fixtures& pens = geometry.FixturePens(layer, position);
        for (auto [pen, model] : {std::pair{&pens.near, &part}, {&pens.far, &far}}) {
            const auto placed = pen->At(transform);
            pen->Append(*model);
        }
    };
    addWithFar(CityLayer::Bulk, model.bulk, model.farBulk);
    addWithFar(CityLayer::Street, model.street, model.farStreet);
    add(CityLayer::Trim, model.trim);
    add(CityLayer::Facades, model.facades);
    add(CityLayer::Signs, model.signs);
    add(CityLayer::Water, model.water);
    for (const CityGeometry::Box& solid : model.solids) {
        // Yaws simply add up because fixtures turn about the vertical only. A box of size 1 and
        // yaw 10, on a fixture of scale 2 and yaw 90, becomes size 2 and yaw 100.
        geometry.AddSolidBox({math::TransformPoint(transform, solid.center), solid.size * scale, solid.yaw + yaw});
    }
    if (!model.foliage.empty()) {
        CityGeometry::Foliage foliage{position, yaw, {}};
        for (const CityGeometry::Box& leaves : model.foliage) {
            // Only the scale is applied here. The plant carries its position and yaw itself, so
            // adding them to the boxes would count them twice.
            foliage.boxes.push_back({leaves.center * scale, leaves.size * scale, leaves.yaw});
        }
        geometry.AddFoliage(std::move(foliage));
    }
}

} // namespace

void ModelFixtures(const CityPlan& plan, CityGeometry& geometry) {
    std::map<std::pair<Fixture::Kind, int>, FixtureModel> models;
    for (const Fixture& fixture : plan.fixtures) {
        // Variants wrap round, so two numbers that are VariantCount apart share one model.
        const int variant = fixture.variant % fixtures::VariantCount;
        // An existing entry is left as it is, so the modeller runs just once for a kind and
        // variant, before the first copy is placed.
        const auto [entry, isNew] = models.try_emplace({fixture.kind, variant});
        if (isNew) {
            ModellerOf(fixture.kind)(entry->second, variant);
        }
        Place(entry->second, fixture.position, fixture.yaw, fixture.scale, geometry);
    }
    FixtureModel mast;
    fixtures::TurbineMast(mast);
    for (const CityPlace& turbine : plan.turbines) {
        Place(mast, turbine.position, turbine.yaw, 1.0f, geometry);
    }
}

} // namespace tolvane
