/*
 * Geometry on flat outlines, given as points whose last one joins the first. SignedArea supplies
 * the winding that Triangulate and Offset use to accept outlines that turn either way. Contains
 * gives SignedDistance its sign, and Extent tells Hatch how far its lines must reach. The
 * functions keep no state and return new lists, except that Triangulate returns indices into the
 * points it was given.
 */
#include "content/modelling/Outline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tolvane::outline {
namespace {

// Coinciding points give zero, so a repeated point adds no direction in Offset.
Vec2 Direction(Vec2 from, Vec2 to) {
    const float length = glm::distance(from, to);
    return length > 1e-9f ? (to - from) / length : Vec2(0.0f);
}

// A corner is an ear if it bends the way the outline turns and no other remaining point lies in or
// on its triangle. Points at the same position as a corner are passed over, so duplicates do not
// block it. Corners on a straight line are no ears.
bool IsEar(std::span<const Vec2> points, std::span<const int> remaining, std::array<int, 3> corner, float winding) {
    const Vec2 a = points[corner[0]];
    const Vec2 b = points[corner[1]];
    const Vec2 c = points[corner[2]];
    if (Cross(b - a, c - b) * winding <= 0.0f) {
        return false;
    }
    return std::ranges::none_of(remaining, [&](int index) {
        const Vec2 p = points[index];
        return p != a && p != b && p != c && Cross(b - a, p - a) * winding >= 0.0f &&
               Cross(c - b, p - b) * winding >= 0.0f && Cross(a - c, p - c) * winding >= 0.0f;
    });
}

} // namespace

// Without points the minimum stays at plus infinity and the maximum at minus infinity.
std::pair<Vec2, Vec2> Extent(std::span<const Vec2> points) {
    Vec2 min(math::Infinity);
    Vec2 max(-math::Infinity);
    for (const Vec2& point : points) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return {min, max};
}

// Positive for outlines that turn from +x to +y. Fan triangles outside a concave outline subtract
// themselves, and fewer than three points give 0.
float SignedArea(std::span<const Vec2> points) {
    float twice = 0.0f;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        twice += Cross(points[i] - points[0], points[i + 1] - points[0]);
    }
    return twice * 0.5f;
}

bool Contains(std::span<const Vec2> points, Vec2 point) {
    bool inside = false;
    for (std::size_t i = 0, previous = points.size() - 1; i < points.size(); previous = i++) {
        const Vec2 a = points[previous];
        const Vec2 b = points[i];
        // Counts the edges to the right of the point; an odd number means inside. Taking one end
        // as above and the other as not above counts a shared corner once and skips level edges,
        // so the division never meets a zero height.
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside;
}

float DistanceToSegment(Vec2 point, Vec2 from, Vec2 to) {
    const Vec2 along = to - from;
    // The lower bound covers a segment without length: t becomes 0 and the distance is that to
    // `from`.
    const float t = std::clamp(glm::dot(point - from, along) / std::max(glm::dot(along, along), 1e-12f), 0.0f, 1.0f);
    return glm::distance(point, from + along * t);
}

float SignedDistance(std::span<const Vec2> points, Vec2 point) {
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0, previous = points.size() - 1; i < points.size(); previous = i++) {
        nearest = std::min(nearest, DistanceToSegment(point, points[previous], points[i]));
    }
    return Contains(points, point) ? -nearest : nearest;
}

// Cuts off one ear per round, so a simple outline of n points with no three in a line gives n - 2
// triangles. Corners keep the order of the input, whichever way it turns.
std::vector<std::array<int, 3>> Triangulate(std::span<const Vec2> points) {
    const float winding = SignedArea(points) < 0.0f ? -1.0f : 1.0f;
    std::vector<int> remaining(points.size());
    std::iota(remaining.begin(), remaining.end(), 0);

    std::vector<std::array<int, 3>> triangles;
    while (remaining.size() >= 3) {
        // Of all ears the one with the shortest cut goes first, which avoids fans of slivers.
        const std::size_t count = remaining.size();
        const auto cornerAt = [&](std::size_t i) {
            return std::array{remaining[(i + count - 1) % count], remaining[i], remaining[(i + 1) % count]};
        };
        std::size_t best = count;
        float bestCut = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < count; ++i) {
            const auto corner = cornerAt(i);
            const float cut = glm::distance(points[corner[0]], points[corner[2]]);
            // The length is compared first because the ear test walks over the remaining points.
            if (cut < bestCut && IsEar(points, remaining, corner, winding)) {
                best = i;
                bestCut = cut;
            }
        }
        if (best == count) {
            break; // what is left has no area
        }
        triangles.push_back(cornerAt(best));
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return triangles;
}

// Starts at +x and leaves out the closing point, since a repeat of the first would make an edge
// without length.
std::vector<Vec2> Ellipse(Vec2 center, Vec2 radii, int segments) {
    std::vector<Vec2> points;
    for (int i = 0; i < segments; ++i) {
        const float angle = math::TwoPi * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(center + radii * Vec2(std::cos(angle), std::sin(angle)));
    }
    return points;
}

// Replaces each corner by a quadratic curve with the corner as its control point, so `radius` is
// how far from the corner the curve begins. Each corner yields segments + 1 points; `segments`
// must be at least 1.
std::vector<Vec2> Rounded(std::span<const Vec2> points, float radius, int segments) {
    if (radius <= 0.0f) {
        return {points.begin(), points.end()};
    }
    std::vector<Vec2> rounded;
    const std::size_t count = points.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 corner = points[i];
        const auto towards = [&](Vec2 neighbour) {
            // At 0.45 of the edge from both ends, a tenth of it always stays straight: a radius of
            // 2 on an edge of length 1 is cut to 0.45.
            return corner + Direction(corner, neighbour) * std::min(radius, glm::distance(corner, neighbour) * 0.45f);
        };
        const Vec2 entry = towards(points[(i + count - 1) % count]);
        const Vec2 exit = towards(points[(i + 1) % count]);
        for (int step = 0; step <= segments; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(segments);
            rounded.push_back(glm::mix(glm::mix(entry, corner, t), glm::mix(corner, exit, t), t));
        }
    }
    return rounded;
}

std::vector<Vec2> Offset(std::span<const Vec2> points, float distance) {
    const float outwards = SignedArea(points) < 0.0f ? -distance : distance;
    const std::size_t count = points.size();
    std::vector<Vec2> moved;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 in = Direction(points[(i + count - 1) % count], points[i]);
        const Vec2 out = Direction(points[i], points[(i + 1) % count]);
        // The sum of the two edges' normals, which point right of the direction of travel.
        // Dividing by 1 + cos of the bend moves both edges by the full distance: in = (1, 0) and
        // out = (0, 1) give (1, -1). The limit holds the shift to about 2.8 times the distance.
        const Vec2 mitre(in.y + out.y, -in.x - out.x);
        // The limit keeps a sharp corner from growing a spike.
        moved.push_back(points[i] + mitre * outwards / std::max(1.0f + glm::dot(in, out), 0.25f));
    }
    return moved;
}

// Walks the edges, keeps points on or left of the line and inserts one where an edge crosses it.
// Sides of 3 and -1 cross at 3 / 4 of the edge. A point on the line is kept once, without an extra
// crossing.
std::vector<Vec2> KeepLeftOf(std::span<const Vec2> points, Vec2 from, Vec2 to) {
    std::vector<Vec2> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2 a = points[i];
        const Vec2 b = points[(i + 1) % points.size()];
        const float sideA = Cross(to - from, a - from);
        const float sideB = Cross(to - from, b - from);
        if (sideA >= 0.0f) {
            kept.push_back(a);
        }
        if (sideA * sideB < 0.0f) {
            kept.push_back(glm::mix(a, b, sideA / (sideA - sideB)));
        }
    }
    return kept;
}

std::vector<std::array<Vec2, 2>> Hatch(std::span<const Vec2> points, float angle, float spacing) {
    const Vec2 along(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)));
    const auto [min, max] = Extent(points);
    const Vec2 center = (min + max) * 0.5f;
    // The centre of the extent is half a diagonal from its corners, so this many lines each way
    // cover the outline at any angle. `spacing` must be above zero.
    const int reach = math::CeilToInt(glm::distance(center, max) / spacing);

    std::vector<std::array<Vec2, 2>> lines;
    std::vector<Vec2> crossings;
    for (int line = -reach; line <= reach; ++line) {
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec2 a = points[i];
            const Vec2 b = points[(i + 1) % points.size()];
            const float sideA = Cross(along, a - center) - static_cast<float>(line) * spacing;
            const float sideB = Cross(along, b - center) - static_cast<float>(line) * spacing;
            // Zero counts with the negative side, so a line through a corner still meets the
            // closed outline an even number of times.
            if ((sideA > 0.0f) != (sideB > 0.0f)) {
                crossings.push_back(glm::mix(a, b, sideA / (sideA - sideB)));
            }
        }
        // In order along the line, crossings alternate between entering and leaving. Four of them
        // on a concave outline give two pieces with a gap between.
        std::ranges::sort(crossings, {}, [&](Vec2 point) { return glm::dot(point, along); });
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            lines.push_back({crossings[i], crossings[i + 1]});
        }
    }
    return lines;
}

} // namespace tolvane::outline
