#pragma once

#include "engine/physics/internal/Body.h"
#include "engine/physics/internal/Shape.h"

struct btDbvtNode;

namespace tolvane {
class Collider;
}

namespace tolvane::sim {

/// The simulation's side of a `Collider`.
struct Fixture {
    Collider* owner = nullptr;
    std::uint32_t id = 0; // 0 while outside the simulation
    Shape shape;
    bool trigger = false;
    Body* body = nullptr; // none for scenery
    Pose local;           // in the body's frame, or in the world without one

    Pose pose;
    Bounds bounds;
    btDbvtNode* leaf = nullptr;

    /// All the fixtures of a body count as one party to a touch.
    std::uint32_t Party() const { return body ? body->id : id; }
};

} // namespace tolvane::sim
