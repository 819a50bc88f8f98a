/*
 * Turns one of six body kinds and a colour number into a single drawable traffic car. A static
 * table gives the design name, mass and colours; the design is modelled at far detail, its paint
 * coloured and folded into the trim, so that one mesh and one material are enough. The table is
 * the only state kept, so each call builds new meshes.
 */
#include "content/cars/TrafficModels.h"

#include "content/cars/CarGeometry.h"
#include "content/cars/CarMaterials.h"
#include "engine/render/Mesh.h"

namespace tolvane {
namespace {

struct TrafficKind {
    const char* design;
    float mass;
    std::vector<std::uint32_t> colors;
};

const TrafficKind& KindOf(TrafficBody body) {
    // The rows stand in the order of `TrafficBody`, whose value is the index; `at` throws for a
    // value outside it.
    static const std::array<TrafficKind, TrafficBodyCount> kinds{{
        {"sedan", 1400.0f, {0xC9CDD2, 0x2A4A7C, 0x7E1E26, 0xEEEEEA, 0x33363B, 0x5B7466, 0xB5A283}},
        {"hatchback", 1100.0f, {0xD23A2E, 0x3C8DCB, 0xF0F0EC, 0x84B545, 0xE88B2C, 0x686D75, 0x2FA59B}},
        {"taxi", 1450.0f, {0xF5BC1B}},
        {"van", 2000.0f, {0xF0F0EC, 0x39649E, 0xB9BDC2, 0xB33A30, 0x3F7A58}},
        {"pickup", 1900.0f, {0x9B2C24, 0x2F4258, 0xDCD9CF, 0x5E6B46, 0x9C6B38}},
        {"box-truck", 3400.0f, {0x2D66B3, 0xCB3B2F, 0xEDEDE8, 0x2E8A5E, 0xE79A24}},
    }};
    return kinds.at(static_cast<std::size_t>(body));
}

} // namespace

TrafficModel BuildTrafficModel(TrafficBody body, int colorVariant) {
    constexpr float PaintGloss = 0.45f;
    constexpr float CoarseCell = 0.45f; // m
    const TrafficKind& kind = KindOf(body);
    const CarDesign design = CarDesign::OfTraffic(kind.design);

    CarGeometry geometry = ModelCar(design, CarDetail::Far);
    CarGeometry::Panel& shell = geometry[BodyPanel::Shell];
    // The remainder wraps the number: variant 9 of the sedan's seven colours gives index 2, and a
    // taxi is yellow whatever the number.
    const Color paint =
        Color::Hex(kind.colors[static_cast<std::size_t>(colorVariant) % kind.colors.size()], PaintGloss);
    for (MeshBuilder::Vertex& vertex : shell.paint.Vertices()) {
        vertex.color = paint;
    }
    // The colours must be set before this, since the mesh below is made from the trim alone.
    shell.trim.Append(shell.paint);

    const CarDimensions& size = design.dimensions;
    const std::shared_ptr<Mesh> mesh = shell.trim.ToMesh();
    return {.mesh = mesh,
            .coarseMesh = std::make_shared<Mesh>(mesh->Coarsened(CoarseCell)),
            .material = CarMaterials::Trim(),
            .center = {0.0f, size.height / 2.0f, (size.NoseZ() + size.TailZ()) / 2.0f},
            .size = {size.width, size.height, size.length},
            .mass = kind.mass};
}

} // namespace tolvane
