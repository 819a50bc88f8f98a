/*
 * Models the parts of a wheel as meshes, mostly by turning short profiles round the axle and
 * lofting bars for the spokes. Rims come from a JSON list and are built at radius 1, while tyres,
 * brakes and the far wheel take their real size from a car's design. `RimRadius` and `RimOffset`
 * tell where the lip belongs, and the brake parts are placed from the same two values. The coarse
 * and far versions repeat the main outlines with fewer sides and use vertex colours in place of
 * detail.
 */
#include "content/cars/WheelModels.h"

#include "content/cars/CarGeometry.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"

namespace tolvane {
namespace {

constexpr int Segments = 26;
constexpr int CoarseSegments = 10;
constexpr Color Rubber = Color::Hex(0x2E2E31, 0.2f);

/// Lays the y axis of a lathe along the axle, so that a profile is (radius, x).
MeshBuilder::Scope AlongAxle(MeshBuilder& pen) {
    // Turning by -90 degrees about z carries +y to +x, so the second number of a profile point
    // grows towards the wheel's face.
    return pen.At(Vec3(0.0f), {0.0f, 0.0f, -90.0f});
}

void Turn(MeshBuilder& pen, std::initializer_list<Vec2> profile, int segments, float creaseAngle = 50.0f) {
    // The scope needs a name: it has to last until the lathe is done, and an unnamed one would end
    // on this line.
    const auto axle = AlongAxle(pen);
    pen.Lathe(std::span(profile.begin(), profile.size()), segments, creaseAngle);
}

/// A bar through points of (radius, offset to the side, half width), whose face sinks by `dish` towards the hub.
void AddSpoke(MeshBuilder& pen, const std::vector<Vec3>& points, float sink, float dish) {
    std::vector<std::vector<Vec3>> sections;
    for (const Vec3& point : points) {
        const float radius = point.x;
        const float side = point.y;
        const float half = point.z;
        // The sink grows with the square of the distance from the lip. With sink 0.02 and dish
        // 0.15, x is -0.02 at radius 1 and about -0.107 at radius 0.24.
        const float x = -sink - dish * math::Square(1.0f - std::hypot(radius, side));
        // The section is wider at the back (1.25 of the half width) than at the face (0.8), so the
        // flanks slope and can be seen from the front.
        sections.push_back({{x - 0.13f, radius, side - half * 1.25f},
                            {x, radius, side - half * 0.8f},
                            {x, radius, side + half * 0.8f},
                            {x - 0.13f, radius, side + half * 1.25f}});
        std::ranges::reverse(sections.back());
    }
    // Remembers where this bar begins, so that the bars already in the pen are not shaded a second
    // time.
    const std::size_t first = pen.Vertices().size();
    pen.Loft(sections);
    // The flanks of a spoke lie in the shade of its neighbours.
    for (MeshBuilder::Vertex& vertex : pen.Vertices().subspan(first)) {
        // The pen is only turned about x or mirrored in z around a spoke, which leaves a normal's
        // x alone, so one threshold tells face from flank on all of them.
        vertex.color = vertex.color.Shaded(vertex.normal.x > 0.6f ? 1.0f : 0.55f);
    }
}

void AddTread(MeshBuilder& pen, float radius, float half) {
    constexpr int Blocks = 16;
    for (int block = 0; block < Blocks * 2; ++block) {
        // 32 blocks stand 11.25 degrees apart, with even ones on the +x half of the tread and odd
        // ones on the other.
        const auto turned = pen.At(Vec3(0.0f), {180.0f * static_cast<float>(block) / Blocks, 0.0f, 0.0f});
        const float side = block % 2 == 0 ? 1.0f : -1.0f;
        pen.Box({side * half * 0.55f, radius - 0.028f, 0.0f}, {half * 0.9f, 0.05f, radius * 0.25f});
    }
}

} // namespace

void RimDesign::Describe(Fields& field) {
    field("name", name);
    field("color", color);
    field("count", count);
    field("lip", lip);
    field("sink", sink);
    field("dish", dish);
    field("hub", hub);
    field("bars", bars);
    field("pairs", pairs);
}

std::span<const RimDesign> RimDesigns() {
    // Parsed on the first call and kept until the program ends, so the returned span stays valid
    // between calls.
    static const auto designs = FromJson<std::vector<RimDesign>>(Assets::Text("cars/rims.json"));
    return designs;
}

float RimRadius(const CarDesign& design) {
    return design.dimensions.wheelRadius * design.wheels.rimShare;
}

float RimOffset(const CarDesign& design) {
    // The lip sits 4 mm inside the tyre's half width. The sidewall bulges 3 mm beyond it, so the
    // rubber stands 7 mm proud of the rim.
    return design.dimensions.wheelWidth / 2.0f - 0.004f;
}

MeshBuilder ModelRim(const RimDesign& rim) {
    const float lip = rim.lip;
    const float sink = rim.sink;
    const float dish = rim.dish;
    const float hub = rim.hub;

    MeshBuilder pen;
    Turn(pen, {{1.02f, -0.03f}, {0.985f, 0.008f}, {1.0f - lip, -sink}}, Segments, 100.0f);
    pen.SetColor(Color::White.Shaded(0.35f));
    Turn(pen, {{1.0f - lip, -sink}, {0.88f, -0.42f}}, Segments);

    // The same curve as the spokes' faces, taken at the hub's radius and brought 0.012 forward, so
    // that the cap covers their inner ends. Keep it in step with `AddSpoke`.
    const float hubX = 0.012f - sink - dish * math::Square(1.0f - hub);
    pen.SetColor(Color::White);
    Turn(pen, {{hub * 1.1f, hubX - 0.15f}, {hub, hubX}, {0.12f, hubX - 0.02f}}, 10);
    pen.SetColor(Color::White.Shaded(0.22f));
    Turn(pen, {{0.12f, hubX - 0.02f}, {0.0f, hubX + 0.02f}}, 10);

    pen.SetColor(Color::White);
    for (int spoke = 0; spoke < rim.count; ++spoke) {
        // The turn lasts for one pass of the loop, so the angles don't add up: with a count of 5
        // the spokes stand at 0, 72, 144, 216 and 288 degrees.
        const auto turned =
            pen.At(Vec3(0.0f), {360.0f * static_cast<float>(spoke) / static_cast<float>(rim.count), 0, 0});
        for (const auto& bar : rim.bars) {
            AddSpoke(pen, bar, sink, dish);
        }
        for (const auto& bar : rim.pairs) {
            AddSpoke(pen, bar, sink, dish);
            // Flipping z swaps the sign of the side offset. The scope starts after the first bar,
            // so only the second is mirrored.
            const auto mirrored = pen.At(Vec3(0.0f), Vec3(0.0f), {1.0f, 1.0f, -1.0f});
            AddSpoke(pen, bar, sink, dish);
        }
    }
    return pen;
}

MeshBuilder ModelTyre(const CarDesign& design) {
    const float half = design.dimensions.wheelWidth / 2.0f;
    const float rim = RimRadius(design);
    // A knobbly tyre's body is 16 mm smaller, and `AddTread` gets the full wheel radius, so the
    // blocks make up the difference.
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
    // The back closes the tyre: with as many sides as the shoulder it meets, it leaves no chink between them, so that
    // from the car's side of the wheel nothing within it can be seen.
    Turn(pen, {{0.0f, -half}, {radius - 0.015f, -half}}, Segments);
    // A shallow cone behind the spokes, deepest at the axle. It starts 0.42 of the rim radius
    // behind the face, further back than the brake disc at about 0.33, so it doesn't hide the
    // disc.
    Turn(pen, {{rim, half - rim * 0.42f}, {0.0f, half - rim * 0.7f}}, Segments / 2);
    return pen;
}

MeshBuilder ModelCoarseRim(const RimDesign& rim) {
    // Must match the hub in `ModelRim`, or the cap would jump in depth when the coarse rim takes
    // over.
    const float hubX = 0.012f - rim.sink - rim.dish * math::Square(1.0f - rim.hub);
    MeshBuilder pen;
    Turn(pen, {{1.02f, -0.03f}, {1.0f - rim.lip, -rim.sink}}, CoarseSegments, 100.0f);
    // The spokes' light and the gaps' shade, averaged: a face darker than the lip, around a lighter cap.
    pen.SetColor(Color::White.Shaded(0.3f));
    const std::size_t first = pen.Vertices().size();
    Turn(pen, {{1.0f - rim.lip, -rim.sink}, {rim.hub, hubX}, {0.0f, hubX}}, CoarseSegments);
    for (MeshBuilder::Vertex& vertex : pen.Vertices().subspan(first)) {
        // Only the points on the axle itself lie this close to it, so the light cap fades out
        // towards the ring at the hub's radius.
        vertex.color = vertex.color.Shaded(std::hypot(vertex.position.y, vertex.position.z) < 0.01f ? 1.8f : 1.0f);
    }
    return pen;
}

MeshBuilder ModelCoarseTyre(const CarDesign& design) {
    const float half = design.dimensions.wheelWidth / 2.0f;
    const float rim = RimRadius(design);
    const float radius = design.dimensions.wheelRadius;
    MeshBuilder pen;
    pen.SetColor(Rubber);
    Turn(pen, {{radius, -half}, {radius, half - 0.03f}, {rim, half - 0.01f}}, CoarseSegments, 100.0f);
    pen.SetColor(TrimColor(Finish::Shadow));
    Turn(pen, {{rim, half - rim * 0.42f}, {0.0f, half - rim * 0.7f}}, CoarseSegments);
    return pen;
}

MeshBuilder ModelBrakeDisc(const CarDesign& design) {
    const float rim = RimRadius(design);
    // With a rim radius of 0.25 m the disc lies 82.5 mm behind the lip, and the caliper reaches
    // from 52.5 to 92.5 mm, so it straddles the disc.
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
    for (const float angle : {-34.0f, -24.0f, 0.0f, 24.0f, 34.0f}) {
        // Angle 0 points to -z, which puts the caliper behind the axle; the other angles spread it
        // evenly above and below.
        const Vec3 out(0.0f, std::sin(angle * math::DegToRad), -std::cos(angle * math::DegToRad));
        // The two end sections stop at 0.66 of the rim radius instead of 0.54, which narrows the
        // caliper towards its ends.
        const float inner = rim * (std::abs(angle) > 30.0f ? 0.66f : 0.54f);
        sections.push_back({out * rim * 0.83f + math::Right * (x - 0.04f), out * rim * 0.81f + math::Right * x,
                            out * inner + math::Right * x, out * inner + math::Right * (x - 0.04f)});
        std::ranges::reverse(sections.back());
    }
    MeshBuilder pen;
    pen.Loft(sections, {.closed = true, .capped = true});
    return pen;
}

MeshBuilder ModelFarWheel(const CarDesign& design) {
    constexpr int Sides = 12;
    // Between its corners a twelve-sided ring falls to 0.966 of its radius. The extra 2 percent
    // brings that to about 0.985, so the wheel looks neither too small nor far off the ground.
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
