/*
 * Fills a car's design from JSON. Each Describe reads its own keys and passes nested parts on to
 * theirs, and some values are converted on the way: wall names become profiles, ellipses become
 * points and deck rows become two curves. A player's car takes its dimensions from the catalogue,
 * while a traffic car has them in its design file.
 */
#include "content/cars/CarDesign.h"

#include "content/cars/BodyShape.h"
#include "content/modelling/Outline.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Strings.h"

namespace tolvane {
namespace {

std::array<Vec2, 6> WallProfile(const std::string& name) {
    static const auto profiles = FromJson<std::map<std::string, std::array<Vec2, 6>>>(Assets::Text("cars/walls.json"));
    // The table is parsed once and shared by all walls. A name that is not in it makes at() throw
    // std::out_of_range, so a misspelt wall stops the design from loading.
    return profiles.at(name);
}

} // namespace

void CarDesign::Wall::Describe(Fields& field) {
    std::string name;
    field("wall", name);
    field("drop", drop);
    field("round", round);
    field("skirt", skirt);
    profile = WallProfile(name);
}

void CarDesign::End::Describe(Fields& field) {
    // Called directly rather than through a key of its own, so the wall's keys lie beside taper
    // and sweep in the same JSON object, and "wall" there is the profile's name.
    wall.Describe(field);
    field("taper", taper);
    field("sweep", sweep);
    field("corner", corner);
    field("bottom", bottom);
    field("bumperTop", bumperTop);
}

void CarDesign::Arches::Describe(Fields& field) {
    field("gap", gap);
    field("flare", flare);
    field("lip", lip);
    field("stand", stand);
    field("squareness", squareness);
    field("finish", finish);
}

void CarDesign::Cabin::Describe(Fields& field) {
    field("cowl", cowl);
    field("header", header);
    field("roofEnd", roofEnd);
    field("foot", foot);
    field("blend", blend);
    field("bulge", bulge);
    field("crown", crown);
    field("inset", inset);
    field("lean", lean);
    field("pillar", pillar);
    field("rearWindow", rearWindow);
    field("windowEnd", windowEnd);
    field("windowKick", windowKick);
    field("posts", posts);
    field("frame", frame);
    field("roof", roof);
    field("pillars", pillars);
}

void CarDesign::Feature::Hatching::Describe(Fields& field) {
    field("angle", angle);
    field("spacing", spacing);
    field("width", width);
    field("finish", finish);
}

void CarDesign::Feature::Describe(Fields& field) {
    // Some keys differ from the members they fill: "on" is side, "round" is rounding, "slats" is
    // hatching and "far" is isMajor.
    field("on", side);
    field("kind", kind);
    field("points", points);
    field("finish", finish);
    field("size", size);
    field("round", rounding);
    field("frame", frame);
    field("slats", hatching);
    field("far", isMajor);

    // A shorthand for round outlines: the centre, then the two radii. It replaces any points read
    // above, and it has to come after kind, which decides whether the ring is closed.
    std::optional<Vec4> ellipse;
    field("ellipse", ellipse);
    if (ellipse) {
        // Small ellipses get fewer points: a first radius of 0.03 asks for 10, one of 0.04 or more
        // for 14.
        points = outline::Ellipse(Vec2(*ellipse), {ellipse->z, ellipse->w}, ellipse->z < 0.04f ? 10 : 14);
        if (kind == Kind::Line) {
            // A line needs its first point again at the end to close the ring; the other kinds
            // take the outline as it is.
            points.push_back(points.front());
        }
    }
}

void CarDesign::Fitting::Describe(Fields& field) {
    field("at", center);
    field("box", size);
    field("angles", angles);
    field("pipe", path);
    field("radius", radius);
    field("finish", finish);
}

void CarDesign::Wing::Describe(Fields& field) {
    field("at", position);
    field("halfSpan", halfSpan);
    field("chord", chord);
    field("stalkX", stalkX);
    field("finish", finish);
}

void CarDesign::Exhaust::Describe(Fields& field) {
    field("at", position);
    field("radii", radii);
}

void CarDesign::Wheels::Describe(Fields& field) {
    field("rimShare", rimShare);
    field("knobbly", isKnobbly);
    field("caliper", caliper);
}

void CarDesign::Describe(Fields& field) {
    field("paint", paint);
    field("metallic", isMetallic);
    field("accent", accent);
    field("nose", nose);
    field("tail", tail);
    field("flank", flank);
    field("waist", waist);
    field("arches", arches);
    field("cabin", cabin);
    field("hood", hood);
    field("hoodBulge", hoodBulge);
    field("doorEdges", doorEdges);
    field("features", features);
    field("fittings", fittings);
    field("wing", wing);
    field("exhausts", exhausts);
    field("splitter", splitter);
    field("diffuserFins", diffuserFins);
    field("plateHeight", plateHeight);
    field("wheels", wheels);

    // Each row is z, the height on the centre line and the height at the edge. A row of 1.2, 0.9,
    // 0.8 puts (1.2, 0.9) on the spine and (1.2, 0.8) on the wings, so both curves have their
    // points at the same z.
    std::vector<Vec3> deck;
    field("deck", deck);
    std::vector<Vec2> middle;
    std::vector<Vec2> edge;
    for (const Vec3& row : deck) {
        middle.emplace_back(row.x, row.y);
        edge.emplace_back(row.x, row.z);
    }
    spine = SmoothCurve(std::move(middle));
    wings = SmoothCurve(std::move(edge));
}

CarDesign CarDesign::Of(const CarSpec& spec) {
    // The file is found by the displayed name: "Night Fox" reads night-fox.json. Renaming a car
    // therefore means renaming its design file too.
    const std::string name = strings::ReplaceAll(strings::ToLower(spec.displayName), " ", "-");
    auto design = FromJson<CarDesign>(Assets::Text(fmt::format("cars/designs/{}.json", name)));
    // Describe does not read the dimensions, so without this line they would all stay zero.
    design.dimensions = spec.dimensions;
    return design;
}

CarDesign CarDesign::OfTraffic(std::string_view name) {
    CarDesign design;
    Fields::Read(Assets::Text(fmt::format("cars/traffic/{}.json", name)), [&](Fields& field) {
        field("dimensions", design.dimensions);
        // Reads from the same object as the dimensions, so a traffic file is a design file with
        // one more key.
        design.Describe(field);
    });
    return design;
}

} // namespace tolvane
