/*
 * Works on an indexed triangle mesh seen through a parallel projection, with outlines given in the
 * plane of the view. Cut splits the faces under an outline until each one lies inside or outside
 * it, and returns face indices that SetTag, Press and Remove take. Crop, Probe and Drape only read
 * the skin, while AddPatch and AddRibbon add new geometry to it. Points are only appended here, so
 * point indices stay valid throughout, but face indices hold only until Remove closes the gaps.
 */
#include "content/modelling/Skin.h"

#include "content/modelling/Outline.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace tolvane {
namespace {

/// A point this close to a cut counts as lying on it.
constexpr float OnTheLine = 2e-4f;
// Points with x below this count as lying on the mirror plane of a half body, both for its normals
// and for the walls of Press.
constexpr float Seam = 1e-5f;

// A vector with almost no length gives zero instead of a division by zero. AddRibbon counts on
// this at the ends of an open path.
Vec3 Unit(Vec3 vector) {
    const float length = glm::length(vector);
    return length > 1e-12f ? vector / length : Vec3(0.0f);
}

} // namespace

int Skin::AddPoint(Vec3 point) {
    points.push_back(point);
    return static_cast<int>(points.size()) - 1;
}

// Corners 0, 1, 2, 3 become the faces {0, 1, 2} and {0, 2, 3}, always next to each other in the
// list. ComputeHalfNormals relies on that pairing and on the fourth corner being the last of the
// second face.
void Skin::AddQuad(std::array<int, 4> corners, int tag, int panel) {
    const auto [a, b, c, d] = corners;
    const Vec3 normal = Unit(glm::cross(points[c] - points[a], points[d] - points[b]));
    faces.push_back({{a, b, c}, {normal, normal, normal}, tag, panel});
    faces.push_back({{a, c, d}, {normal, normal, normal}, tag, panel});
}

Vec3 Skin::Center(const Face& face) const {
    return (points[face.corners[0]] + points[face.corners[1]] + points[face.corners[2]]) / 3.0f;
}

// The length is twice the area of the face, so that sums of these vectors weigh large faces more.
// Callers that need a direction alone must normalize it.
Vec3 Skin::AreaNormal(const Face& face) const {
    const auto [a, b, c] = face.corners;
    return glm::cross(points[b] - points[a], points[c] - points[a]);
}

// Reads the faces two by two as AddQuad left them, so it has to run before a cut or a removal
// breaks up the pairs.
void Skin::ComputeHalfNormals() {
    // Both triangles of a quad hand their whole quad's area to their corners, or the diagonals would show.
    std::vector<Vec3> whole(points.size(), Vec3(0.0f));
    // Keyed by point and panel, so that a point on a crease has one sum for each panel that meets
    // there.
    std::map<std::pair<int, int>, Vec3> ofPanel;
    for (std::size_t i = 0; i + 1 < faces.size(); i += 2) {
        const Vec3 area = AreaNormal(faces[i]) + AreaNormal(faces[i + 1]);
        const auto [a, b, c] = faces[i].corners;
        for (const int point : {a, b, c, faces[i + 1].corners[2]}) {
            // The mirror image would add the same area with x negated. Leaving x out gives the
            // same direction: (0.3, 0.8, 0) and (-0.3, 0.8, 0) add up to (0, 1.6, 0), which points
            // along (0, 0.8, 0).
            const Vec3 share = points[point].x < Seam ? Vec3(0.0f, area.y, area.z) : area;
            whole[point] += share;
            ofPanel.try_emplace({point, faces[i].panel}, 0.0f).first->second += share;
        }
    }
    for (Face& face : faces) {
        for (int i = 0; i < 3; ++i) {
            // A crease fades out where its panels come to lie flush.
            const Vec3 smooth = Unit(whole[face.corners[i]]);
            const Vec3 creased = Unit(ofPanel[{face.corners[i], face.panel}]);
            // The distance between two unit vectors stands for their angle: up to 0.03, about 1.7
            // degrees, the smooth normal is used, from 0.1, about 5.7 degrees, the panel's own,
            // and at 0.065 an even mix.
            face.normals[i] =
                Unit(glm::mix(smooth, creased, glm::smoothstep(0.03f, 0.1f, glm::distance(smooth, creased))));
        }
    }
}

// A coarse test on bounding boxes that may accept a face the outline misses. The margin covers the
// slack that SplitEdges allows past the ends of a segment, so both faces of an edge it splits have
// been collected.
bool Skin::Overlaps(const Face& face, const View& view, Vec2 min, Vec2 max) const {
    const Vec3 a = points[face.corners[0]];
    const Vec3 b = points[face.corners[1]];
    const Vec3 c = points[face.corners[2]];
    if (!view.Reaches(a) && !view.Reaches(b) && !view.Reaches(c)) {
        return false;
    }
    const Vec2 low = glm::min(view.Project(a), glm::min(view.Project(b), view.Project(c))) - OnTheLine;
    const Vec2 high = glm::max(view.Project(a), glm::max(view.Project(b), view.Project(c))) + OnTheLine;
    return low.x <= max.x && low.y <= max.y && high.x >= min.x && high.y >= min.y;
}

// Barycentric weights from signed areas. For the triangle (0, 0), (1, 0), (0, 1) and the point
// (0.25, 0.25) they are 0.5, 0.25 and 0.25. Dividing by the signed total makes them positive
// inside for faces turned away from the viewer too.
std::optional<Vec3> Skin::WeightsAt(const Face& face, const View& view, Vec2 point) const {
    const Vec2 a = view.Project(points[face.corners[0]]) - point;
    const Vec2 b = view.Project(points[face.corners[1]]) - point;
    const Vec2 c = view.Project(points[face.corners[2]]) - point;
    const Vec3 areas(outline::Cross(b, c), outline::Cross(c, a), outline::Cross(a, b));
    const float total = areas.x + areas.y + areas.z;
    // A face seen edge-on projects to a line and has no usable weights.
    if (std::abs(total) < 1e-9f) {
        return std::nullopt;
    }
    const Vec3 weights = areas / total;
    // The slack keeps a point on a shared edge from being missed by both faces through rounding.
    return std::min({weights.x, weights.y, weights.z}) >= -1e-4f ? std::optional(weights) : std::nullopt;
}

Skin::Spot Skin::SpotAt(const Face& face, Vec3 weights) const {
    Spot spot{Vec3(0.0f), Vec3(0.0f)};
    for (int i = 0; i < 3; ++i) {
        spot.position += points[face.corners[i]] * weights[i];
        spot.normal += face.normals[i] * weights[i];
    }
    spot.normal = Unit(spot.normal);
    return spot;
}

// Each face under the corner that the view reaches is split in three around a point of its own, so
// layers behind one another are all cut.
void Skin::InsertCorner(const View& view, Vec2 corner, std::vector<int>& nearby) {
    // The count is taken before the loop, so the thirds appended below are not tested again for
    // the same corner.
    for (std::size_t n = 0, count = nearby.size(); n < count; ++n) {
        // A copy, because the push_back below may move the faces in memory.
        const Face face = faces[nearby[n]];
        const auto weights = WeightsAt(face, view, corner);
        // A corner on an edge needs no point of its own: splitting that edge makes one.
        if (!weights || std::min({weights->x, weights->y, weights->z}) < 1e-4f) {
            continue;
        }
        const Spot spot = SpotAt(face, *weights);
        if (!view.Reaches(spot.position)) {
            continue;
        }
        const int point = AddPoint(spot.position);
        // Face {4, 7, 9} with the new point 12 becomes {12, 7, 9}, {4, 12, 9} and {4, 7, 12}, all
        // wound as before. The first takes over the old slot, so the index already in `nearby`
        // stays right.
        for (int i = 0; i < 3; ++i) {
            Face third = face;
            third.corners[i] = point;
            third.normals[i] = spot.normal;
            if (i == 0) {
                faces[nearby[n]] = third;
            } else {
                nearby.push_back(static_cast<int>(faces.size()));
                faces.push_back(third);
            }
        }
    }
}

void Skin::SplitEdges(const View& view, Vec2 from, Vec2 to, std::vector<int>& nearby) {
    const float length = glm::distance(from, to);
    // Corners that coincide give no direction to cut along.
    if (length < OnTheLine) {
        return;
    }
    const Vec2 along = (to - from) / length;
    // As `along` has unit length, this is the signed distance from the line, comparable with
    // OnTheLine.
    const auto side = [&](int point) { return outline::Cross(along, view.Project(points[point]) - from); };

    // Both faces of an edge look up the same crossing and share its point. A point for each would
    // leave them unconnected, and the surface could crack open when bent.
    std::map<std::pair<int, int>, int> crossings;
    const auto splitOneEdge = [&](int index) {
        for (int i = 0; i < 3; ++i) {
            const int next = (i + 1) % 3;
            // Both faces of an edge must come to the same verdict, so both read it in the same direction.
            const auto [a, b] = std::minmax({faces[index].corners[i], faces[index].corners[next]});
            const float sideA = side(a);
            const float sideB = side(b);
            // Skips edges that stay on one side or have an end on the line. A new point lies on
            // the line itself, so the halves of a split edge are not split again and the loop
            // below comes to an end.
            if (sideA * sideB >= 0.0f || std::min(std::abs(sideA), std::abs(sideB)) < OnTheLine) {
                continue;
            }
            // With distances of 0.3 and -0.1, t is 0.3 / 0.4 = 0.75, three quarters of the way
            // from a to b.
            const float t = sideA / (sideA - sideB);
            const Vec3 position = glm::mix(points[a], points[b], t);
            // The side test is about an endless line, so crossings beyond the ends of this segment
            // have to be dropped here.
            const float reach = glm::dot(view.Project(position) - from, along);
            if (reach < -OnTheLine || reach > length + OnTheLine || !view.Reaches(position)) {
                continue;
            }
            const auto [crossing, isNew] = crossings.try_emplace({a, b}, static_cast<int>(points.size()));
            if (isNew) {
                points.push_back(position);
            }
            Face other = faces[index];
            // t runs from the lower point index to the higher, but the normals run from corner i
            // to the next, so t is turned round when corner i is b.
            const Vec3 normal =
                Unit(glm::mix(other.normals[i], other.normals[next], other.corners[i] == a ? t : 1.0f - t));
            // Edge a-b of face {a, b, c} split at p gives {a, p, c} in the old slot and {p, b, c}
            // as a new face.
            faces[index].corners[next] = other.corners[i] = crossing->second;
            faces[index].normals[next] = other.normals[i] = normal;
            nearby.push_back(static_cast<int>(faces.size()));
            faces.push_back(other);
            return true;
        }
        return false;
    };
    // `nearby` grows during the loop, so the new halves get their turn and are split as well.
    for (std::size_t n = 0; n < nearby.size(); ++n) {
        while (splitOneEdge(nearby[n])) {
        }
    }
}

// Corners go in before edges are split. After both, no face should straddle the outline by more
// than the tolerances, so the center of a face can decide for all of it.
std::vector<int> Skin::Cut(const View& view, std::span<const Vec2> outline) {
    const auto [min, max] = outline::Extent(outline);
    std::vector<int> nearby;
    for (int i = 0; i < std::ssize(faces); ++i) {
        if (Overlaps(faces[i], view, min, max)) {
            nearby.push_back(i);
        }
    }
    for (const Vec2& corner : outline) {
        InsertCorner(view, corner, nearby);
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        SplitEdges(view, outline[i], outline[(i + 1) % outline.size()], nearby);
    }
    // Also drops faces turned away or within about 1 degree of edge-on, and those without area,
    // whose unit normal is zero. They stay in the skin, split but not selected.
    std::erase_if(nearby, [&](int index) {
        const Face& face = faces[index];
        const Vec3 center = Center(face);
        return !view.Reaches(center) || glm::dot(Unit(AreaNormal(face)), view.towardsViewer) < 0.02f ||
               !outline::Contains(outline, view.Project(center));
    });
    return nearby;
}

void Skin::SetTag(std::span<const int> selection, int tag) {
    for (const int index : selection) {
        faces[index].tag = tag;
    }
}

// Sums only the normals of selected faces, so each point gets one direction even where its corners
// differ.
std::map<int, Vec3> Skin::NormalsAtPoints(std::span<const int> selection) const {
    std::map<int, Vec3> normals;
    for (const int index : selection) {
        for (int i = 0; i < 3; ++i) {
            normals.try_emplace(faces[index].corners[i], 0.0f).first->second += faces[index].normals[i];
        }
    }
    for (auto& [point, normal] : normals) {
        normal = Unit(normal);
    }
    return normals;
}

// The selection must list each face once, since a second visit would look up corners that have
// already been replaced.
void Skin::Press(std::span<const int> selection, const std::function<Vec3(const Spot&)>& offset, int wallTag) {
    std::set<std::pair<int, int>> edges;
    for (const int index : selection) {
        const Face& face = faces[index];
        for (int i = 0; i < 3; ++i) {
            edges.emplace(face.corners[i], face.corners[(i + 1) % 3]);
        }
    }
    std::map<int, int> moved;
    for (const auto& [point, normal] : NormalsAtPoints(selection)) {
        // The old points stay where they are, for the faces around the selection and the outer rim
        // of the walls.
        moved[point] = AddPoint(points[point] + offset({points[point], normal}));
    }
    for (const int index : selection) {
        for (int& corner : faces[index].corners) {
            corner = moved[corner];
        }
    }
    for (const auto& [a, b] : edges) {
        const bool onSeam = points[a].x < Seam && points[b].x < Seam;
        // An edge inside the selection occurs in both directions, a border edge in one. Faces {0,
        // 1, 2} and {0, 2, 3} share 0-2, which gets no wall, while the four outer edges do. Border
        // edges on the mirror plane are left open, as the other half continues there.
        if (!onSeam && !edges.contains({b, a})) {
            AddQuad({a, b, moved[b], moved[a]}, wallTag, 0);
        }
    }
}

void Skin::Remove(std::span<const int> selection) {
    for (const int index : selection) {
        // Marks first and erases afterwards, as erasing at once would shift the indices still to
        // come.
        faces[index].corners[0] = -1;
    }
    std::erase_if(faces, [](const Face& face) { return face.corners[0] < 0; });
}

Skin Skin::Crop(const View& view, std::span<const Vec2> around) const {
    const auto [min, max] = outline::Extent(around);
    Skin crop;
    // All points are copied, so that the faces kept can go on using their indices unchanged.
    crop.points = points;
    for (const Face& face : faces) {
        if (Overlaps(face, view, min, max) && glm::dot(AreaNormal(face), view.towardsViewer) > 0.0f) {
            crop.faces.push_back(face);
        }
    }
    return crop;
}

std::optional<Skin::Spot> Skin::Probe(const View& view, Vec2 point) const {
    std::optional<Spot> nearest;
    View ahead = view;
    for (const Face& face : faces) {
        if (const auto weights = WeightsAt(face, view, point)) {
            const Spot spot = SpotAt(face, *weights);
            if (ahead.Reaches(spot.position)) {
                nearest = spot;
                // Each hit raises the depth that later ones must reach. Hits at 0.2, 0.5 and 0.3
                // leave the one at 0.5.
                ahead.minDepth = glm::dot(spot.position, view.towardsViewer);
            }
        }
    }
    return nearest;
}

std::vector<Skin::Spot> Skin::Drape(const View& view, std::span<const Vec2> path, float tolerance) const {
    constexpr float SampleSpacing = 0.012f;
    const Skin crop = Crop(view, path);
    std::vector<Spot> draped;
    std::vector<Spot> samples;

    // Keeps the sample that strays the most from the chord, until none strays too far.
    const std::function<void(std::size_t, std::size_t)> keepBetween = [&](std::size_t first, std::size_t last) {
        const Vec3 chord = Unit(samples[last].position - samples[first].position);
        std::size_t worst = first;
        float worstError = tolerance;
        for (std::size_t i = first + 1; i < last; ++i) {
            const float error = glm::length(glm::cross(samples[i].position - samples[first].position, chord));
            if (error > worstError) {
                worst = i;
                worstError = error;
            }
        }
        // Adds only the end of the stretch, because its start is already in the list.
        if (worst == first) {
            draped.push_back(samples[last]);
        } else {
            keepBetween(first, worst);
            keepBetween(worst, last);
        }
    };

    for (std::size_t i = 1; i < path.size(); ++i) {
        // A segment of 0.05 gets 5 steps and so up to 6 samples. At least one step avoids dividing
        // by zero when two path points coincide.
        const int steps = std::max(1, math::CeilToInt(glm::distance(path[i - 1], path[i]) / SampleSpacing));
        samples.clear();
        for (int step = 0; step <= steps; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            if (const auto spot = crop.Probe(view, glm::mix(path[i - 1], path[i], t))) {
                samples.push_back(*spot);
            }
        }
        if (samples.size() >= 2) {
            if (draped.empty()) {
                draped.push_back(samples.front());
            }
            keepBetween(0, samples.size() - 1);
        }
    }
    return draped;
}

// Cuts a cropped copy, so `source` keeps its faces, and takes over only the points that the inside
// faces use.
void Skin::AddPatch(const Skin& source, const View& view, std::span<const Vec2> outline, float lift, int tag) {
    Skin crop = source.Crop(view, outline);
    const std::vector<int> inside = crop.Cut(view, outline);
    std::map<int, int> copies;
    for (const auto& [point, normal] : crop.NormalsAtPoints(inside)) {
        copies[point] = AddPoint(crop.points[point] + normal * lift);
    }
    for (const int index : inside) {
        Face& face = faces.emplace_back(crop.faces[index]);
        face.tag = tag;
        for (int& corner : face.corners) {
            corner = copies[corner];
        }
    }
}

// Each spot adds exactly two points, so `left - 2` and `right - 2` belong to the spot before.
// Points 10, 11 and 12, 13 give the faces {10, 12, 13} and {10, 13, 11}.
void Skin::AddRibbon(std::span<const Spot> path, float width, float lift, int tag) {
    if (path.size() < 2) {
        return;
    }
    const std::size_t last = path.size() - 1;
    const bool closed = glm::distance(path.front().position, path.back().position) < OnTheLine;
    for (std::size_t i = 0; i <= last; ++i) {
        const Spot& spot = path[i];
        // At an open end the spot is its own neighbour, so this direction is zero and the other
        // one decides. A closed path wraps round, skipping the repeated spot.
        const Vec3 in = Unit(spot.position - path[i > 0 ? i - 1 : (closed ? last - 1 : 0)].position);
        const Vec3 out = Unit(path[i < last ? i + 1 : (closed ? 1 : last)].position - spot.position);
        const Vec3 along = Unit(in + out);
        // Widens bends so that the strip keeps its width: a right angle gives 1 / 0.707, about
        // 1.41. The 0.5 caps it at 2, reached at a turn of 120 degrees.
        const float mitre = 1.0f / std::max({glm::dot(along, in), glm::dot(along, out), 0.5f});
        const Vec3 across = Unit(glm::cross(spot.normal, along)) * width * 0.5f * mitre;
        const int left = AddPoint(spot.position + spot.normal * lift - across);
        const int right = AddPoint(spot.position + spot.normal * lift + across);
        if (i > 0) {
            const Vec3 before = path[i - 1].normal;
            faces.push_back({{left - 2, left, right}, {before, spot.normal, spot.normal}, tag});
            faces.push_back({{left - 2, right, right - 2}, {before, spot.normal, before}, tag});
        }
    }
}

} // namespace tolvane
