#pragma once

#include "engine/math/Math.h"

#include <memory>

namespace tolvane {

class Material;
class Mesh;

enum class TrafficBody { Sedan, Hatchback, Taxi, Van, Pickup, BoxTruck };
inline constexpr int TrafficBodyCount = 6;

/// A car of the city's traffic: one mesh with its wheels, drawn with one material that all of them share.
/// Its origin is on the ground, midway between the axles, and it faces +Z.
struct TrafficModel {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Mesh> coarseMesh; // for far off
    std::shared_ptr<Material> material;
    Vec3 center{0.0f}; // of the box around the body, from the ground up
    Vec3 size{0.0f};
    float mass = 0.0f; // kg
};

/// `colorVariant` is any number from 0 up; it picks one of the colours that the body comes in.
/// Building takes about a millisecond, so keep the result.
TrafficModel BuildTrafficModel(TrafficBody body, int colorVariant);

} // namespace tolvane
