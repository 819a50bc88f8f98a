/*
 * Turns the road network into asphalt, barriers, bridge piers and road paint. ModelRoads lays the
 * junctions first, then takes each road segment by segment, and the footing of a segment's first
 * point decides whether it gets barriers, gravel verges or neither. Reflectors and paint then
 * follow the road as a whole, by distance along it. Offsets across the road are measured from its
 * middle line, positive to the right of someone who travels from its first point to its last. All
 * of it goes into the shared CityGeometry.
 */
#include "content/city/CityPlan.h"
#include "content/city/art/CityGeometry.h"
#include "content/city/art/CityModels.h"
#include "content/city/art/Palette.h"
#include "content/city/art/Shapes.h"
#include "engine/math/Random.h"

#include <algorithm>

namespace tolvane {
namespace {

using palette::WhiteLine;
using palette::YellowLine;

constexpr float BarrierHeight = 1.0f;
constexpr float BarrierWidth = 0.55f;
// The barrier's outer edge, the deck's underside and the tops of the piers all use this depth, so
// change it here to keep them touching.
constexpr float DeckDepth = 1.3f;
constexpr float CrossingEnd = 7.3f; // m from a junction to its stop line

// Decides which stretches get barriers and reflectors.
bool IsRaised(const RoadPoint& point) {
    return point.footing == Footing::Embankment || point.footing == Footing::Viaduct;
}

// Structure

void ModelSurface(const Road& road, std::size_t segment, CityGeometry& geometry) {
    // Finds one edge corner of the surface. Its normal comes from the line between the
    // neighbouring points, so two segments that share a point get the same normal there and the
    // light shows no crease. At the road's ends the missing neighbour is replaced by the point
    // itself, which takes at least two points to give a direction.
    const auto corner = [&](std::size_t index, float side) {
        const RoadPoint& point = road.points[index];
        const Vec3 along = road.points[std::min(index + 1, road.points.size() - 1)].position -
                           road.points[index > 0 ? index - 1 : 0].position;
        const Vec3 position = point.Across(side * point.halfWidth);
        return CityGeometry::GroundCorner{position, CityGeometry::GroundColor(Cover::Asphalt, position),
                                          glm::normalize(glm::cross(along, point.right))};
    };
    geometry.AddGround(Cover::Asphalt, std::array{corner(segment, -1), corner(segment + 1, -1), corner(segment + 1, 1),
                                                  corner(segment, 1)});
}

/// Gravel that slopes from the edge of a hill road down into the ground.
void ModelVerges(const RoadPoint& from, const RoadPoint& to, CityGeometry& geometry) {
    constexpr float Width = 4.5f;
    // The outer edge lies 0.75 m below the road over a width of 4.5 m, a slope of 1 in 6.
    constexpr float Drop = -0.75f;
    const float edge = from.halfWidth;
    geometry.AddGround(Cover::Dirt, {from.Across(edge), to.Across(edge), to.Across(edge + Width, Drop),
                                     from.Across(edge + Width, Drop)});
    // The left verge starts at its outer edge, where the right one starts at its inner edge. Both
    // thus run from left to right and face up.
    geometry.AddGround(Cover::Dirt, {from.Across(-edge - Width, Drop), to.Across(-edge - Width, Drop), to.Across(-edge),
                                     from.Across(-edge)});
}

/// The barrier on the right of someone going from one point to the other, and the wall or the deck's edge below it.
void ModelBarrier(const RoadPoint& from, const RoadPoint& to, float side, Footing footing, Color color,
                  CityGeometry& geometry) {
    // It sinks into the road where that comes down to the ground, so that there is no blunt end to hit.
    const auto height = [](const RoadPoint& point) {
        // The barrier has its full height from 0.25 m above the ground; at 0.1 m it is 0.4 m high.
        // A point that isn't raised gets no height, so the barrier tapers off along the last
        // segment.
        return IsRaised(point) ? BarrierHeight * math::Clamp01(point.position.y / 0.25f) : 0.0f;
    };
    // The cross-section in five points: inner foot, inner top, outer top, the lower end of the
    // light band, and the bottom. On a viaduct the bottom is the deck's lower edge; on an
    // embankment it is 0.1 m below the ground. An embankment 3 m high has its last two points at
    // -0.45 and -3.1 m. Where it is lower than 0.35 m the two coincide.
    const auto section = [&](const RoadPoint& point) {
        const float edge = point.halfWidth;
        const float depth = footing == Footing::Viaduct ? DeckDepth : point.position.y + 0.1f;
        return std::array{point.Across(side * (edge - BarrierWidth)),
                          point.Across(side * (edge - BarrierWidth), height(point)),
                          point.Across(side * edge, height(point)), point.Across(side * edge, -std::min(depth, 0.45f)),
                          point.Across(side * edge, -depth)};
    };
    const std::array near = section(from);
    const std::array far = section(to);
    const std::array colors{color.Shaded(0.72f), color, palette::Concrete.Shaded(1.1f),
                            palette::Concrete.Shaded(0.74f)};
    MeshBuilder& pen = geometry.Pen(CityLayer::Bulk, from.position);
    // Five points make four faces: the inner side, the top, the ivory band and the wall below.
    // Each one is visible and solid.
    for (std::size_t i = 0; i + 1 < near.size(); ++i) {
        const std::array face{far[i], far[i + 1], near[i + 1], near[i]};
        const bool isBand = i == 2;
        shapes::Face(pen, face, isBand ? palette::Ivory : colors[std::min<std::size_t>(i, 2)],
                     isBand ? palette::Ivory : colors[std::min<std::size_t>(i + 1, 3)]);
        geometry.AddSolidFace(face);
    }
}

// Adds both barriers to a raised segment and, on a viaduct, closes the deck from below. The
// embankment needs no underside, since its walls go down into the ground.
void ModelRaised(const Road& road, std::size_t segment, CityGeometry& geometry) {
    const RoadPoint& from = road.points[segment];
    const RoadPoint& to = road.points[segment + 1];
    // Directions to the right that differ by more than about 3.6 degrees count as a bend. There
    // every other segment turns coral, which stripes the barrier as a warning. Embankments keep
    // the plain colour.
    const bool isBend = glm::dot(from.right, to.right) < 0.998f && from.footing == Footing::Viaduct;
    const Color color = isBend && segment % 2 == 0 ? palette::Coral : palette::Ivory.Shaded(0.92f);
    ModelBarrier(from, to, 1.0f, from.footing, color, geometry);
    // The left barrier is the right one of someone coming back, so the ends are swapped along with
    // the side and its faces still turn the right way. The footing is passed separately because
    // the first point given here is the segment's end, which may have another footing.
    ModelBarrier(to, from, -1.0f, from.footing, color, geometry);
    if (from.footing == Footing::Viaduct) {
        const float edge = from.halfWidth;
        // The corners go round the opposite way to the road surface, so that this face looks down.
        const std::array underside{from.Across(edge, -DeckDepth), to.Across(edge, -DeckDepth),
                                   to.Across(-edge, -DeckDepth), from.Across(-edge, -DeckDepth)};
        shapes::Face(geometry.Pen(CityLayer::Bulk, from.position), underside, palette::Concrete, palette::Concrete);
        geometry.AddSolidFace(underside);
    }
}

/// Joints and reflectors on the barriers, which would otherwise pass by without a sign of speed.
void ModelReflectors(const Road& road, CityGeometry& geometry) {
    for (float along = 4.0f; along < road.Length(); along += 8.0f) {
        const RoadPoint point = road.At(along);
        // Skips places where the barrier is missing here or 7 m on, or is still rising. Above 0.3
        // m it has reached its full height, so the joint, which is just as tall, doesn't stick out
        // over it.
        if (!IsRaised(point) || !IsRaised(road.At(along + 7.0f)) || point.position.y < 0.3f) {
            continue;
        }
        MeshBuilder& pen = geometry.Pen(CityLayer::Trim, point.position);
        for (const float side : {-1.0f, 1.0f}) {
            // The panels stand 3 cm in front of the barrier's inner face, so that they don't share
            // its plane, and are turned towards the road. The variable keeps this placement in
            // force for both panels.
            const auto placed = pen.At(point.Across(side * (point.halfWidth - BarrierWidth - 0.03f)),
                                       {0.0f, point.Yaw() - side * 90.0f, 0.0f});
            shapes::Panel(pen, {0.0f, 0.5f * BarrierHeight, 0.0f}, {0.12f, BarrierHeight}, {},
                          palette::Iron.Shaded(1.6f));
            shapes::Panel(pen, {0.6f, 0.7f, 0.0f}, {0.7f, 0.18f}, {}, palette::Amber);
        }
    }
}

// Puts a pier at each of the 17 inner joints of 18 equal spans, except where it would stand in a
// street. A pier left out leaves its gap; the others don't move up.
void ModelPiers(const CityPlan& plan, const Road& viaduct, CityGeometry& geometry) {
    constexpr int Spans = 18;
    for (int span = 1; span < Spans; ++span) {
        const RoadPoint point = viaduct.At(viaduct.Length() * static_cast<float>(span) / Spans);
        const Vec3 foot = math::Flat(point.position);
        // Checks the last segment of each road, if that starts on the ground. The foot is in the
        // way when it is less than 3 m outside the road's edge, which leaves room for half the 5 m
        // column, and lies between the segment's ends: the directions to the two ends then point
        // against each other, and their dot product is negative.
        const bool isInStreet = std::ranges::any_of(plan.roads.Roads(), [&](const Road& road) {
            const RoadPoint& end = road.points.back();
            const RoadPoint& before = road.points[road.points.size() - 2];
            return before.footing == Footing::Ground &&
                   std::abs(glm::dot(foot - end.position, end.right)) < end.halfWidth + 3.0f &&
                   glm::dot(foot - before.position, foot - end.position) < 0.0f;
        });
        if (isInStreet) {
            continue;
        }
        MeshBuilder& pen = geometry.Pen(CityLayer::Bulk, foot);
        const auto placed = pen.At(foot, {0.0f, point.Yaw(), 0.0f});
        const shapes::Outline column = shapes::Around(Rect::FromCenter({}, {5.0f, 1.8f}));
        // The pier ends at the deck's underside. With the road at 8 m, the column rises straight
        // to 4.7 m and its head spreads from 5 to 18 m by 6.7 m. The solid box covers the column's
        // width up to the top, but not the spreading head.
        const float top = point.position.y - DeckDepth;
        shapes::Sides(pen, column, 0.0f, column, top - 2.0f, palette::Concrete);
        shapes::Sides(pen, column, top - 2.0f, shapes::Around(Rect::FromCenter({}, {18.0f, 1.8f})), top,
                      palette::Concrete);
        geometry.AddSolidBox({foot + math::Up * (0.5f * top), {5.0f, top, 1.8f}, point.Yaw()});
    }
}

// Paves the junction and, where it is raised, puts a solid concrete block under it. The block ends
// 0.3 m below the asphalt, so that the two don't share a plane: at a height of 6 m it is 5.7 m
// tall and centred at 2.85 m.
void ModelJunction(const Junction& junction, CityGeometry& geometry) {
    const Rect area = junction.Footprint();
    geometry.AddGround(Cover::Asphalt, area, junction.center.y);
    if (junction.center.y > 0.0f) {
        const float top = junction.center.y - 0.3f;
        const shapes::Outline outline = shapes::Around(area);
        shapes::Sides(geometry.Pen(CityLayer::Bulk, junction.center), outline, 0.0f, outline, top, palette::Concrete);
        geometry.AddSolidBox({AtHeight(area.Center(), 0.5f * top), {area.width, top, area.height}});
    }
}

// Paint

/// Follows the road through its points, so that it neither cuts a bend nor sinks into a crest.
void PaintStripe(const Road& road, float start, float end, float offset, float width, Color color,
                 CityGeometry& geometry) {
    // The end of the last piece painted. Each call of paintTo starts from it and moves it on, so
    // the points have to come in order of distance.
    RoadPoint from = road.At(start);
    const auto paintTo = [&](const RoadPoint& to) {
        const float half = 0.5f * width;
        // Lines near the edge keep their distance from it where the road narrows.
        const auto across = [&](const RoadPoint& point) {
            // A line counts as near the edge when it lies beyond 90% of the half width at its
            // start. With a half width of 10 m, a line at 9.1 m moves to 7.1 m where the road has
            // narrowed to 8 m; a line at 5.25 m stays put.
            return std::abs(offset) > 0.9f * road.At(start).halfWidth
                       ? offset + math::Sign(offset) * (point.halfWidth - road.At(start).halfWidth)
                       : offset;
        };
        geometry.AddMarking(color, std::array{from.Across(across(from) - half), to.Across(across(to) - half),
                                              to.Across(across(to) + half), from.Across(across(from) + half)});
        from = to;
    };
    for (const RoadPoint& point : road.points) {
        // Points strictly between the ends become joints. With points at 0, 40 and 100 m, a stripe
        // from 7.8 to 90 m is painted as 7.8 to 40 and 40 to 90.
        if (point.distance > start && point.distance < end) {
            paintTo(point);
        }
    }
    paintTo(road.At(end));
}

void PaintDashes(const Road& road, float start, float end, float offset, Color color, CityGeometry& geometry) {
    constexpr float Dash = 3.5f;
    // Dashes are spread so that one begins at the start and one finishes at the end. Over 100 m
    // there are 11 gaps, hence 12 dashes that start about 8.77 m apart. The stretch must be at
    // least 9 m long, as the spacing is divided by the gaps.
    const int gaps = static_cast<int>((end - start) / 9.0f);
    for (int i = 0; i <= gaps; ++i) {
        const float from = math::Lerp(start, end - Dash, static_cast<float>(i) / static_cast<float>(gaps));
        PaintStripe(road, from, from + Dash, offset, 0.2f, color, geometry);
    }
}

// The offset is to the road's right whichever way the arrow points; facing only turns the arrow
// round.
void PaintArrow(const RoadPoint& at, float offset, float facing, CityGeometry& geometry) {
    const Pose pose = Pose::Facing(at.Across(offset), at.Yaw() + (facing > 0.0f ? 0.0f : 180.0f));
    geometry.AddLine(WhiteLine, pose.TransformPoint({0, 0, -2.5f}), pose.TransformPoint({0, 0, 0.5f}), 0.3f);
    geometry.AddMarking(WhiteLine, std::array{pose.TransformPoint({-0.65f, 0, 0.5f}), pose.TransformPoint({0, 0, 2.8f}),
                                              pose.TransformPoint({0.65f, 0, 0.5f})});
}

/// A zebra crossing and a stop line. `facing` is 1 at the road's end and -1 at its start.
void PaintCrossing(const Road& road, float facing, CityGeometry& geometry) {
    // Measures from the junction at either end, so the rest of the function reads the same for
    // both.
    const auto at = [&](float fromJunction) {
        return road.At(facing > 0.0f ? road.Length() - fromJunction : fromJunction);
    };
    const float edge = at(0.0f).halfWidth - 1.0f;
    // Stripes of 0.75 m with gaps about as wide. An edge of 6 m gives 8 steps of 1.5 m, hence 9
    // stripes.
    const int stripes = static_cast<int>(edge / 0.75f);
    for (int i = 0; i <= stripes; ++i) {
        const float offset = math::Lerp(-edge, edge, static_cast<float>(i) / static_cast<float>(stripes));
        geometry.AddLine(WhiteLine, at(2.5f).Across(offset), at(6.0f).Across(offset), 0.75f);
    }
    // The stop line covers the half used by traffic that comes up to the junction. Cars keep
    // right, so that is the positive side at the road's end and the negative side at its start.
    geometry.AddLine(WhiteLine, at(CrossingEnd).Across(facing * 0.4f), at(CrossingEnd).Across(facing * edge), 0.45f);
    if (road.kind == RoadKind::Avenue) {
        PaintArrow(at(15.0f), facing * RoadNetwork::LaneOffset, facing, geometry);
        PaintArrow(at(15.0f), facing * 7.7f, facing, geometry);
    }
}

/// Manholes and mended patches, which give the eye something to judge speed by.
void PaintWear(const Road& road, Random& random, CityGeometry& geometry) {
    const Color asphalt = palette::Of(Cover::Asphalt);
    const auto somewhere = [&](float from, float to) {
        // An offset of 2.6 m is about the middle of the lane next to the centre line.
        const RoadPoint point = road.At(road.Length() * random.Range(from, to));
        return point.Across(random.Chance(0.5f) ? 2.6f : -2.6f);
    };
    std::vector<Vec3> cover;
    for (const Vec2& corner : shapes::Circle(OnMap(somewhere(0.3f, 0.45f)), 0.5f, 8)) {
        cover.push_back(AtHeight(corner, 0.0f));
    }
    geometry.AddMarking(asphalt.Shaded(0.62f), cover);
    // The patch is placed further along than the manhole can be and extends onwards from there, so
    // the two don't overlap. Its direction is taken from the road's first point, which suits
    // straight roads.
    const Vec3 patch = somewhere(0.52f, 0.62f);
    geometry.AddLine(asphalt.Shaded(0.8f), patch,
                     patch + glm::cross(road.points[0].right, math::Up) * random.Range(2.5f, 6.0f), 1.8f);
}

void PaintRoad(const CityPlan& plan, const Road& road, Random& random, CityGeometry& geometry) {
    // A negative index means no junction at that end. Where only two roads meet, the road just
    // carries on, so there is nothing to cross.
    const auto hasCrossing = [&](int junction, const RoadPoint& point) {
        return junction >= 0 && point.footing == Footing::Ground && plan.roads.Junctions()[junction].RoadCount() > 2;
    };
    // Lines normally stop 0.5 m short of the road's ends. A crossing moves that to 7.8 m, half a
    // metre behind the stop line.
    float start = 0.5f;
    float end = road.Length() - 0.5f;
    if (hasCrossing(road.from, road.points.front())) {
        PaintCrossing(road, -1.0f, geometry);
        start = CrossingEnd + 0.5f;
    }
    if (hasCrossing(road.to, road.points.back())) {
        PaintCrossing(road, 1.0f, geometry);
        end = road.Length() - CrossingEnd - 0.5f;
    }
    const float edge = road.points.front().halfWidth;
    for (const float side : {-1.0f, 1.0f}) {
        // Streets get a thin white line on each side and one dashed centre line, painted after the
        // loop. Other roads get a double yellow centre and edge lines, and all but hill roads have
        // dashes between their lanes as well.
        if (road.kind == RoadKind::Street) {
            PaintStripe(road, start, end, side * 5.2f, 0.14f, WhiteLine, geometry);
            continue;
        }
        PaintStripe(road, start, end, side * 0.2f, 0.16f, YellowLine, geometry);
        PaintStripe(road, start, end, side * (edge - 0.9f), 0.18f, WhiteLine, geometry);
        if (road.kind != RoadKind::Hill) {
            PaintDashes(road, start, end, side * 5.25f, WhiteLine, geometry);
        }
    }
    if (road.kind == RoadKind::Street) {
        PaintDashes(road, start, end, 0.0f, YellowLine, geometry);
    }
    // Two points mean a single straight segment, which is what PaintWear relies on.
    if (road.points.size() == 2) {
        PaintWear(road, random, geometry);
    }
}

/// Marker posts show the line of the hill road; they bend out of a car's way, so they aren't solid.
void ModelPosts(const RoadPoint& point, CityGeometry& geometry) {
    MeshBuilder& pen = geometry.Pen(CityLayer::Trim, point.position);
    for (const float side : {-1.0f, 1.0f}) {
        // The post stands on the verge, which lies 0.2 m below the road at this distance, so
        // starting at -0.3 m sinks its foot into the gravel. Its top is 0.8 m above the road.
        const Vec3 foot = point.Across(side * (point.halfWidth + 1.2f), -0.3f);
        shapes::Bar(pen, foot, foot + math::Up * 1.1f, 0.14f, palette::Ivory);
        shapes::Crate(pen, foot + math::Up * 1.1f, {0.16f, 0.25f, 0.16f}, palette::Coral);
    }
}

} // namespace

void ModelRoads(const CityPlan& plan, CityGeometry& geometry) {
    // One generator with a fixed seed serves all roads in turn. The wear is the same on each run,
    // but adding or reordering straight roads changes it on those that come later.
    Random random(5);
    for (const Junction& junction : plan.roads.Junctions()) {
        ModelJunction(junction, geometry);
    }
    for (const Road& road : plan.roads.Roads()) {
        for (std::size_t segment = 0; segment + 1 < road.points.size(); ++segment) {
            const RoadPoint& from = road.points[segment];
            ModelSurface(road, segment, geometry);
            if (IsRaised(from)) {
                ModelRaised(road, segment, geometry);
            } else if (from.footing == Footing::Hillside) {
                ModelVerges(from, road.points[segment + 1], geometry);
                // Posts at every other point are enough to show the line.
                if (segment % 2 == 0) {
                    ModelPosts(from, geometry);
                }
            }
        }
        if (road.kind == RoadKind::Ring) {
            ModelPiers(plan, road, geometry);
        }
        ModelReflectors(road, geometry);
        PaintRoad(plan, road, random, geometry);
    }
}

} // namespace tolvane
