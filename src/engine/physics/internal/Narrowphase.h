#pragma once

#include "engine/physics/internal/Convex.h"

#include <optional>
#include <vector>

/// Geometry between two convex solids, `a` and `b`.
namespace tolvane::sim {

struct Proximity {
    Vec3 point;            // on b
    Vec3 normal;           // from b to a
    float distance = 0.0f; // negative when they overlap
};

struct Impact {
    float fraction = 0.0f; // of the motion
    Vec3 point;
    Vec3 normal;
};

/// Where the two are nearest, or overlap deepest. Nothing when they are certainly farther apart than `within`, or so
/// degenerate that there is no answer.
std::optional<Proximity> Nearest(const Convex& a, const Convex& b, float within = math::Infinity);

/// Moves `a` in a line until it is `gap` from `b` (a negative gap lets it sink in). Solids that start nearer than
/// that are stopped at once if they would come nearer still.
std::optional<Impact> Sweep(Convex a, const Vec3& motion, const Convex& b, float gap);

/// Appends the corners of the area over which the two are at most `margin` apart.
void FindContacts(const Convex& a, const Convex& b, float margin, std::vector<Proximity>& contacts);

/// Keeps the `count` contacts that hold a body best: the deepest, then those farthest from the ones kept.
void ReduceContacts(std::vector<Proximity>& contacts, std::size_t count);

} // namespace tolvane::sim
