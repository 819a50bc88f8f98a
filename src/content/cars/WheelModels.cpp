#include "content/cars/WheelModels.h"

#include "content/cars/CarGeometry.h"
#include "engine/core/Assets.h"

#include <nlohmann/json.hpp>

namespace tolvane {
namespace {

constexpr int Segments = 26;
constexpr Color Rubber = Color::Hex(0x232325, 0.1f);

/// Lays the y axis of a lathe along the axle, so that a profile is (radius, x).
MeshBuilder::Scope AlongAxle(MeshBuilder& pen) {
    return pen.At(Vec3(0.0f), {0.0f, 0.0f, -90.0f});
}

void Turn(MeshBuilder& pen, std::initializer_list<Vec2> profile, int segments, float creaseAngle = 50.0f) {
    const auto axle = AlongAxle(pen);
    pen.Lathe(std::span(profile.begin(), profile.size()), segments, creaseAngle);
}

nlohmann::json RimRecord(int rim) {
    return nlohmann::json::parse(Assets::Text("cars/rims.json")).at(rim);
}

/// A bar through points of (radius, offset to the side, half width), whose face sinks by `dish` towards the hub.
void AddSpoke(MeshBuilder& pen, const nlohmann::json& points, float sink, float dish) {
    std::vector<std::vector<Vec3>> sections;
    for (const nlohmann::json& point : points) {
        const float radius = point.at(0);
        const float side = point.at(1);
        const float half = point.at(2);
        const float x = -sink - dish * math::Square(1.0f - std::hypot(radius, side));
        sections.push_back({{x - 0.13f, radius, side - half * 1.25f},
                            {x, radius, side - half * 0.8f},
                            {x, radius, side + half * 0.8f},
                            {x - 0.13f, radius, side + half * 1.25f}});
        std::ranges::reverse(sections.back());
    }
    const std::size_t first = pen.Vertices().size();
    pen.Loft(sections);
    // The flanks of a spoke lie in the shade of its neighbours.
    for (MeshBuilder::Vertex& vertex : pen.Vertices().subspan(first)) {
        vertex.color = vertex.color.Shaded(vertex.normal.x > 0.6f ? 1.0f : 0.55f);
    }
}

void AddTread(MeshBuilder& pen, float radius, float half) {
    constexpr int Blocks = 16;
    for (int block = 0; block < Blocks * 2; ++block) {
        const auto turned = pen.At(Vec3(0.0f), {180.0f * static_cast<float>(block) / Blocks, 0.0f, 0.0f});
        const float side = block % 2 == 0 ? 1.0f : -1.0f;
        pen.Box({side * half * 0.55f, radius - 0.028f, 0.0f}, {half * 0.9f, 0.05f, radius * 0.25f});
    }
}

} // namespace

RimStyle RimStyleOf(int rim) {
    const nlohmann::json record = RimRecord(rim);
    return {record.at("name"), Color::Parse(record.at("color").get<std::string>()).value()};
}

float RimRadius(const CarDesign& design) {
    return design.dimensions.wheelRadius * design.wheels.rimShare;
}

float RimOffset(const CarDesign& design) {
    return design.dimensions.wheelWidth / 2.0f - 0.004f;
}

MeshBuilder ModelRim(int rim) {
    const nlohmann::json record = RimRecord(rim);
    const float lip = record.value("lip", 0.05f);
    const float sink = record.value("sink", 0.02f);
    const float dish = record.value("dish", 0.15f);
    const float hub = record.value("hub", 0.24f);

    MeshBuilder pen;
    Turn(pen, {{1.02f, -0.03f}, {0.985f, 0.008f}, {1.0f - lip, -sink}}, Segments, 100.0f);
    pen.SetColor(Color::White.Shaded(0.35f));
    Turn(pen, {{1.0f - lip, -sink}, {0.88f, -0.42f}}, Segments);

    const float hubX = 0.012f - sink - dish * math::Square(1.0f - hub);
    pen.SetColor(Color::White);
    Turn(pen, {{hub * 1.1f, hubX - 0.15f}, {hub, hubX}, {0.12f, hubX - 0.02f}}, 10);
    pen.SetColor(Color::White.Shaded(0.22f));
    Turn(pen, {{0.12f, hubX - 0.02f}, {0.0f, hubX + 0.02f}}, 10);

    pen.SetColor(Color::White);
    const int count = record.at("count");
    for (int spoke = 0; spoke < count; ++spoke) {
        const auto turned = pen.At(Vec3(0.0f), {360.0f * static_cast<float>(spoke) / static_cast<float>(count), 0, 0});
        for (const nlohmann::json& bar : record.value("bars", nlohmann::json::array())) {
            AddSpoke(pen, bar, sink, dish);
        }
        for (const nlohmann::json& bar : record.value("pairs", nlohmann::json::array())) {
            AddSpoke(pen, bar, sink, dish);
            const auto mirrored = pen.At(Vec3(0.0f), Vec3(0.0f), {1.0f, 1.0f, -1.0f});
            AddSpoke(pen, bar, sink, dish);
        }
    }
    return pen;
}

MeshBuilder ModelTyre(const CarDesign& design) {
    const float half = design.dimensions.wheelWidth / 2.0f;
    const float rim = RimRadius(design);
    const float radius = design.dimensions.wheelRadius - (design.wheels.isKnobbly ? 0.016f : 0.0f);

    MeshBuilder pen;
    pen.SetColor(Rubber);
    Turn(pen,
         {{radius - 0.02f, -half},
          {radius, -half + 0.03f},
          {radius, half - 0.035f},
          {radius - 0.016f, half - 0.008f},
          {glm::mix(rim, radius, 0.45f), half + 0.003f},
          {rim, half - 0.01f}},
         Segments, 70.0f);
    if (design.wheels.isKnobbly) {
        AddTread(pen, design.dimensions.wheelRadius, half);
    }
    pen.SetColor(TrimColor(Finish::Shadow));
    Turn(pen, {{0.0f, -half}, {radius - 0.015f, -half}}, Segments / 2);
    Turn(pen, {{rim, half - rim * 0.42f}, {0.0f, half - rim * 0.7f}}, Segments / 2);
    return pen;
}

MeshBuilder ModelBrakeDisc(const CarDesign& design) {
    const float rim = RimRadius(design);
    const float x = RimOffset(design) - rim * 0.33f;
    MeshBuilder pen;
    pen.SetColor(TrimColor(Finish::Steel).Shaded(0.7f));
    Turn(pen, {{rim * 0.76f, x}, {rim * 0.42f, x}}, 18);
    pen.SetColor(TrimColor(Finish::Plastic));
    Turn(pen, {{rim * 0.42f, x}, {0.0f, x + 0.01f}}, 18);
    return pen;
}

MeshBuilder ModelCaliper(const CarDesign& design) {
    const float rim = RimRadius(design);
    const float x = RimOffset(design) - rim * 0.21f;
    std::vector<std::vector<Vec3>> sections;
    for (const float angle : {-26.0f, -16.0f, 8.0f, 32.0f, 42.0f}) {
        const Vec3 out(0.0f, std::sin(angle * math::DegToRad), -std::cos(angle * math::DegToRad));
        const float inner = rim * (angle < -20.0f || angle > 40.0f ? 0.66f : 0.54f);
        sections.push_back({out * rim * 0.83f + math::Right * (x - 0.04f), out * rim * 0.81f + math::Right * x,
                            out * inner + math::Right * x, out * inner + math::Right * (x - 0.04f)});
        std::ranges::reverse(sections.back());
    }
    MeshBuilder pen;
    pen.Loft(sections, {.closed = true, .capped = true});
    return pen;
}

MeshBuilder ModelSpareWheel(const CarDesign& design) {
    MeshBuilder pen = ModelTyre(design);
    const float rim = RimRadius(design);
    const float x = RimOffset(design);
    pen.SetColor(design.accent.WithAlpha(0.4f));
    Turn(pen, {{rim * 1.02f, x - 0.01f}, {rim * 0.9f, x + 0.012f}, {rim * 0.35f, x + 0.02f}}, Segments);
    pen.SetColor(TrimColor(Finish::Plastic));
    Turn(pen, {{rim * 0.35f, x + 0.02f}, {0.0f, x + 0.03f}}, Segments);
    return pen;
}

MeshBuilder ModelFarWheel(const CarDesign& design) {
    constexpr int Sides = 12;
    const float radius = design.dimensions.wheelRadius * 1.02f;
    const float half = design.dimensions.wheelWidth / 2.0f;
    const float rim = RimRadius(design);
    MeshBuilder pen;
    pen.SetColor(Rubber);
    Turn(pen, {{radius, -half}, {radius, half - 0.015f}, {rim, half}}, Sides, 100.0f);
    pen.SetColor(TrimColor(Finish::Steel).WithAlpha(0.3f));
    const std::size_t first = pen.Vertices().size();
    Turn(pen, {{rim, half}, {0.0f, half}}, Sides);
    // Shading from the lip to a dark hub reads as a dished wheel, and looks the same whether it turns or not.
    for (MeshBuilder::Vertex& vertex : pen.Vertices().subspan(first)) {
        vertex.color = vertex.color.Shaded(std::hypot(vertex.position.y, vertex.position.z) < 0.01f ? 0.3f : 1.3f);
    }
    return pen;
}

} // namespace tolvane
