#include "content/cars/CarDesign.h"

#include "content/cars/BodyShape.h"
#include "content/modelling/Outline.h"
#include "engine/core/Assets.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tolvane {
namespace {

using Node = nlohmann::json;
using Feature = CarDesign::Feature;

constexpr std::array<std::string_view, 16> FinishNames{"paint",  "glass",  "accent",  "plastic",  "gloss", "carbon",
                                                       "shadow", "chrome", "steel",   "cloth",    "lens",  "redLens",
                                                       "head",   "tail",   "reverse", "indicator"};
constexpr std::array<std::string_view, 5> SideNames{"front", "rear", "flank", "top", "cabin"};
constexpr std::array<std::string_view, 3> KindNames{"recess", "patch", "line"};

template <class Enum>
Enum Named(std::span<const std::string_view> names, const std::string& name) {
    const auto found = std::ranges::find(names, name);
    if (found == names.end()) {
        throw std::runtime_error(fmt::format("A car design uses the unknown name \"{}\".", name));
    }
    return static_cast<Enum>(found - names.begin());
}

template <class T>
    requires std::is_arithmetic_v<T>
void Convert(const Node& node, T& value) {
    node.get_to(value);
}

template <glm::length_t Length>
void Convert(const Node& node, glm::vec<Length, float>& vector) {
    for (glm::length_t i = 0; i < Length; ++i) {
        node.at(i).get_to(vector[i]);
    }
}

void Convert(const Node& node, Color& color) {
    color = Color::Parse(node.get<std::string>()).value();
}

void Convert(const Node& node, Finish& finish) {
    finish = Named<Finish>(FinishNames, node);
}

void Convert(const Node& node, Feature::Hatching& hatching);
void Convert(const Node& node, Feature& feature);
void Convert(const Node& node, CarDesign::End& end);
void Convert(const Node& node, CarDesign::Wall& wall);
void Convert(const Node& node, CarDesign::Arches& arches);
void Convert(const Node& node, CarDesign::Cabin& cabin);
void Convert(const Node& node, CarDesign::Fitting& fitting);
void Convert(const Node& node, CarDesign::Wing& wing);
void Convert(const Node& node, CarDesign::Exhaust& exhaust);
void Convert(const Node& node, CarDesign::Wheels& wheels);

template <class T>
void Convert(const Node& node, std::vector<T>& list) {
    for (const Node& item : node) {
        Convert(item, list.emplace_back());
    }
}

template <class T>
void Convert(const Node& node, std::optional<T>& value) {
    Convert(node, value.emplace(T{}));
}

/// What a file leaves out keeps its default.
template <class T>
void Read(const Node& node, const char* key, T& value) {
    if (const auto found = node.find(key); found != node.end()) {
        Convert(*found, value);
    }
}

Node Load(const std::string& path) {
    return Node::parse(Assets::Text(path));
}

void Convert(const Node& node, Feature::Hatching& hatching) {
    hatching = {node.at(0), node.at(1), node.at(2), Named<Finish>(FinishNames, node.at(3))};
}

/// A shape is a list of points, or a circle or an ellipse: [x, y, radius] or [x, y, radiusX, radiusY].
std::vector<Vec2> ReadShape(const Node& node, bool isLine) {
    std::vector<Vec2> points;
    if (node.at(0).is_array()) {
        Convert(node, points);
        return points;
    }
    const Vec2 radii(node.at(2).get<float>(), node.back().get<float>());
    points = outline::Ellipse({node.at(0).get<float>(), node.at(1).get<float>()}, radii, radii.x < 0.04f ? 10 : 14);
    if (isLine) {
        points.push_back(points.front());
    }
    return points;
}

void Convert(const Node& node, Feature& feature) {
    feature.side = Named<Feature::Side>(SideNames, node.at("on"));
    for (const std::string_view kind : KindNames) {
        if (const auto shape = node.find(kind); shape != node.end()) {
            feature.kind = Named<Feature::Kind>(KindNames, shape.key());
            feature.points = ReadShape(*shape, feature.kind == Feature::Kind::Line);
        }
    }
    Read(node, "finish", feature.finish);
    Read(node, "size", feature.size);
    Read(node, "round", feature.rounding);
    Read(node, "frame", feature.frame);
    Read(node, "slats", feature.hatching);
    Read(node, "far", feature.isMajor);
}

void Convert(const Node& node, CarDesign::Wall& wall) {
    const Node profile = Load("cars/walls.json").at(node.at("wall").get<std::string>());
    for (std::size_t i = 0; i < wall.profile.size(); ++i) {
        Convert(profile.at(i), wall.profile[i]);
    }
    Read(node, "drop", wall.drop);
    Read(node, "round", wall.round);
    Read(node, "skirt", wall.skirt);
}

void Convert(const Node& node, CarDesign::End& end) {
    Convert(node, end.wall);
    Read(node, "taper", end.taper);
    Read(node, "sweep", end.sweep);
    Read(node, "corner", end.corner);
    Read(node, "bottom", end.bottom);
    Read(node, "bumperTop", end.bumperTop);
}

void Convert(const Node& node, CarDesign::Arches& arches) {
    Read(node, "gap", arches.gap);
    Read(node, "flare", arches.flare);
    Read(node, "lip", arches.lip);
    Read(node, "stand", arches.stand);
    Read(node, "squareness", arches.squareness);
    Read(node, "finish", arches.finish);
}

void Convert(const Node& node, CarDesign::Cabin& cabin) {
    Read(node, "cowl", cabin.cowl);
    Read(node, "header", cabin.header);
    Read(node, "roofEnd", cabin.roofEnd);
    Read(node, "foot", cabin.foot);
    Read(node, "blend", cabin.blend);
    Read(node, "bulge", cabin.bulge);
    Read(node, "crown", cabin.crown);
    Read(node, "inset", cabin.inset);
    Read(node, "lean", cabin.lean);
    Read(node, "pillar", cabin.pillar);
    Read(node, "rearWindow", cabin.rearWindow);
    Read(node, "windowEnd", cabin.windowEnd);
    Read(node, "windowKick", cabin.windowKick);
    Read(node, "posts", cabin.posts);
    Read(node, "frame", cabin.frame);
    Read(node, "roof", cabin.roof);
    Read(node, "pillars", cabin.pillars);
}

void Convert(const Node& node, CarDesign::Fitting& fitting) {
    Read(node, "at", fitting.center);
    Read(node, "box", fitting.size);
    Read(node, "angles", fitting.angles);
    Read(node, "pipe", fitting.path);
    Read(node, "radius", fitting.radius);
    Read(node, "finish", fitting.finish);
}

void Convert(const Node& node, CarDesign::Wing& wing) {
    Read(node, "at", wing.position);
    Read(node, "halfSpan", wing.halfSpan);
    Read(node, "chord", wing.chord);
    Read(node, "stalkX", wing.stalkX);
    Read(node, "finish", wing.finish);
}

void Convert(const Node& node, CarDesign::Exhaust& exhaust) {
    Convert(node, exhaust.position);
    exhaust.radii = {node.at(2).get<float>(), node.back().get<float>()};
}

void Convert(const Node& node, CarDesign::Wheels& wheels) {
    Read(node, "rimShare", wheels.rimShare);
    Read(node, "knobbly", wheels.isKnobbly);
    Read(node, "caliper", wheels.caliper);
}

void ReadDeck(const Node& node, CarDesign& design) {
    std::vector<Vec2> spine;
    std::vector<Vec2> wings;
    for (const Node& row : node) {
        spine.emplace_back(row.at(0).get<float>(), row.at(1).get<float>());
        wings.emplace_back(row.at(0).get<float>(), row.at(2).get<float>());
    }
    design.spine = SmoothCurve(std::move(spine));
    design.wings = SmoothCurve(std::move(wings));
}

CarDesign ReadDesign(const Node& node, const CarDimensions& dimensions) {
    CarDesign design;
    design.dimensions = dimensions;
    ReadDeck(node.at("deck"), design);
    Read(node, "paint", design.paint);
    Read(node, "metallic", design.isMetallic);
    Read(node, "accent", design.accent);
    Read(node, "nose", design.nose);
    Read(node, "tail", design.tail);
    Read(node, "flank", design.flank);
    Read(node, "waist", design.waist);
    Read(node, "arches", design.arches);
    Read(node, "cabin", design.cabin);
    Read(node, "hood", design.hood);
    Read(node, "hoodBulge", design.hoodBulge);
    Read(node, "doorEdges", design.doorEdges);
    Read(node, "features", design.features);
    Read(node, "fittings", design.fittings);
    Read(node, "wing", design.wing);
    Read(node, "exhausts", design.exhausts);
    Read(node, "splitter", design.splitter);
    Read(node, "diffuserFins", design.diffuserFins);
    Read(node, "plateHeight", design.plateHeight);
    Read(node, "spareWheel", design.spareWheel);
    Read(node, "wheels", design.wheels);
    return design;
}

} // namespace

CarDesign CarDesign::Of(const CarSpec& spec) {
    std::string name = spec.displayName;
    std::ranges::transform(name, name.begin(),
                           [](unsigned char c) { return c == ' ' ? '-' : static_cast<char>(std::tolower(c)); });
    return ReadDesign(Load(fmt::format("cars/designs/{}.json", name)), spec.dimensions);
}

CarDesign CarDesign::OfTraffic(std::string_view name) {
    const Node node = Load(fmt::format("cars/traffic/{}.json", name));
    const Node& size = node.at("dimensions");
    return ReadDesign(node, {.length = size.at("length"),
                             .width = size.at("width"),
                             .height = size.at("height"),
                             .wheelbase = size.at("wheelbase"),
                             .frontOverhang = size.at("frontOverhang"),
                             .track = size.at("track"),
                             .wheelRadius = size.at("wheelRadius"),
                             .wheelWidth = size.at("wheelWidth"),
                             .groundClearance = size.at("groundClearance")});
}

} // namespace tolvane
