#include "content/city/art/FixtureModel.h"
#include "content/city/art/Palette.h"
#include "content/city/art/Shapes.h"
#include "engine/math/Random.h"

namespace tolvane::fixtures {
namespace {

constexpr float LeafRepeat = 4.5f; // m that the leaf texture covers

/// A lumpy ball of `around` points to a ring, with a point at each pole. It is dark below, where no sky reaches.
void AddClump(MeshBuilder& pen, const Vec3& center, const Vec3& radii, int around, int rings, Color color,
              Random& random) {
    const auto add = [&](const Vec3& out) {
        const float light = math::Lerp(0.78f, 1.26f, 0.5f + 0.5f * out.y) * random.Range(0.92f, 1.08f);
        const Vec3 position = center + out * radii * random.Range(0.88f, 1.1f);
        // Unrolled from below, which is where a tree is seen from; that needs no seam.
        const Vec2 uv = radii.x / LeafRepeat * (Vec2(1.0f) + math::Normalized(OnMap(out)) * std::acos(-out.y));
        const std::uint32_t index =
            pen.SetColor(color.Shaded(light)).AddVertex(position, glm::normalize(out + math::Up * 0.35f));
        pen.Vertices()[index].uv = uv;
        return index;
    };
    const std::uint32_t top = add(math::Up);
    const float turn = random.Value();
    for (int ring = 1; ring <= rings; ++ring) {
        const float down = math::Pi * static_cast<float>(ring) / static_cast<float>(rings + 1);
        for (int i = 0; i < around; ++i) {
            const float angle = math::TwoPi * (static_cast<float>(i) + turn + 0.5f * static_cast<float>(ring)) /
                                static_cast<float>(around);
            add({std::sin(angle) * std::sin(down), std::cos(down), std::cos(angle) * std::sin(down)});
        }
    }
    const std::uint32_t bottom = add(math::Down * 0.8f);
    const auto at = [&](int ring, int i) { return top + 1 + static_cast<std::uint32_t>(ring * around + i % around); };
    for (int i = 0; i < around; ++i) {
        pen.AddTriangle(top, at(0, i), at(0, i + 1));
        for (int ring = 1; ring < rings; ++ring) {
            pen.AddTriangle(at(ring - 1, i), at(ring, i), at(ring - 1, i + 1));
            pen.AddTriangle(at(ring - 1, i + 1), at(ring, i), at(ring, i + 1));
        }
        pen.AddTriangle(bottom, at(rings - 1, i + 1), at(rings - 1, i));
    }
}

/// A clump of one ring with three points instead of five, from afar: the same poles, and a ring of the mean height and
/// colour, wider by as much as a pentagon is wider than a triangle across the middle, as seen from any side.
void AddFarOutline(MeshBuilder& pen, std::span<const MeshBuilder::Vertex> clump, const Vec3& center) {
    constexpr int Around = 3;
    constexpr float Wider = 1.15f;
    const std::span<const MeshBuilder::Vertex> ring = clump.subspan(1, clump.size() - 2);
    float radius = 0.0f;
    float height = 0.0f;
    Vec4 color{0.0f};
    for (const MeshBuilder::Vertex& vertex : ring) {
        radius += glm::length(OnMap(vertex.position - center)) / static_cast<float>(ring.size());
        height += vertex.position.y / static_cast<float>(ring.size());
        color += Vec4(vertex.color.r, vertex.color.g, vertex.color.b, vertex.color.a) / static_cast<float>(ring.size());
    }
    const Vec2 first = math::Normalized(OnMap(ring.front().position - center));
    const auto add = [&](const Vec3& position, Color shade) {
        const Vec3 out = math::Normalized(position - center);
        return pen.SetColor(shade).AddVertex(position, glm::normalize(out + math::Up * 0.35f));
    };
    const std::uint32_t top = add(clump.front().position, clump.front().color);
    for (int i = 0; i < Around; ++i) {
        const float angle = std::atan2(first.x, first.y) + math::TwoPi * static_cast<float>(i) / Around;
        const Vec2 out = Vec2(std::sin(angle), std::cos(angle)) * (radius * Wider);
        add({center.x + out.x, height, center.z + out.y}, Color{color.r, color.g, color.b, color.a});
    }
    const std::uint32_t bottom = add(clump.back().position, clump.back().color);
    for (std::uint32_t i = 0; i < Around; ++i) {
        const std::uint32_t next = top + 1 + (i + 1) % Around;
        pen.AddTriangle(top, top + 1 + i, next);
        pen.AddTriangle(bottom, next, top + 1 + i);
    }
}

void AddBroadleaf(FixtureModel& model, Color color, int variant) {
    Random random(variant);
    const Vec3 crown{0.0f, 5.7f, 0.0f};
    shapes::Bar(model.street, {0.0f, -0.5f, 0.0f}, {0.1f, 4.4f, 0.0f}, 0.36f, palette::Bark);
    AddClump(model.bulk, crown + math::Down * 0.4f, {2.3f, 2.6f, 2.3f}, 5, 1, color.Shaded(0.8f), random);
    AddFarOutline(model.farBulk, model.bulk.Vertices(), crown + math::Down * 0.4f);
    // From afar two rings of the crown do for three; they stand a little wider, so that the crown keeps its size.
    shapes::Bar(model.farStreet, {0.0f, -0.5f, 0.0f}, {0.1f, 4.4f, 0.0f}, 0.36f, palette::Bark);
    Random farRandom = random;
    AddClump(model.farStreet, crown, {2.9f, 2.6f, 2.9f}, 6, 2, color, farRandom);
    AddClump(model.street, crown, {2.7f, 2.6f, 2.7f}, 6, 3, color, random);
    for (int bough = 0; bough < 4; ++bough) {
        const Vec3 out =
            math::Euler(0.0f, 90.0f * static_cast<float>(bough) + random.Range(-25.0f, 25.0f), 0.0f) * math::Forward;
        const Vec3 center = crown + out * 1.9f + math::Up * random.Range(-1.3f, 0.6f);
        const float radius = random.Range(1.4f, 1.8f);
        AddClump(model.trim, center, Vec3(radius), 5, 2, color.Shaded(random.Range(0.92f, 1.12f)), random);
    }
    model.AddPost(math::Zero, 0.4f, 4.0f);
    model.AddLeaves(crown + math::Down * 0.1f, {3.8f, 3.4f, 3.8f});
}

/// One tier of a conifer.
void AddSkirt(MeshBuilder& pen, float bottom, float top, float radius, int around, Color color) {
    const std::uint32_t tip = pen.SetColor(color.Shaded(1.2f)).AddVertex(math::Up * top, math::Up);
    pen.SetColor(color.Shaded(0.8f));
    for (const Vec2& corner : shapes::Circle({}, 1.0f, around)) {
        pen.AddVertex(AtHeight(corner * radius, bottom), glm::normalize(AtHeight(corner, 0.5f)));
        pen.Vertices().back().uv = corner * ((top - bottom) / LeafRepeat);
    }
    for (int i = 0; i < around; ++i) {
        pen.AddTriangle(tip, tip + 1 + i, tip + 1 + (i + 1) % around);
    }
}

/// Arches out along +Z, folded along its rib. Both sides are lit like the top, as a thin leaf is. From afar one pair
/// of edges, half way out, does for two.
void AddFrond(MeshBuilder& pen, float length, float lift, Color color, bool far = false) {
    const auto rib = [&](float t) { return Vec3(0.0f, length * (lift * t - 0.62f * t * t), length * t); };
    const auto first = static_cast<std::uint32_t>(pen.Vertices().size());
    pen.SetColor(color.Shaded(0.7f)).AddVertex(rib(0.0f), math::Up);
    const std::initializer_list<float> along = far ? std::initializer_list{0.5f} : std::initializer_list{0.36f, 0.72f};
    for (const float t : along) {
        for (const float side : {-1.0f, 1.0f}) {
            const Vec3 edge{side * (far ? 0.52f : t < 0.5f ? 0.55f : 0.44f), side * 0.16f, 0.0f};
            pen.SetColor(color.Shaded(0.8f + 0.3f * t + 0.08f * side))
                .AddVertex(rib(t) + edge, glm::normalize(Vec3(0.0f, 1.0f, t)));
        }
    }
    pen.SetColor(color.Shaded(1.15f)).AddVertex(rib(1.0f), glm::normalize(Vec3(0.0f, 1.0f, 1.0f)));
    const auto last = static_cast<std::uint32_t>(pen.Vertices().size()) - 1;
    for (std::uint32_t i = first; i + 2 <= last; ++i) {
        pen.AddTriangle(i, i + 1, i + 2);
        pen.AddTriangle(i, i + 2, i + 1);
    }
}

} // namespace

void LeafyTree(FixtureModel& model, int variant) {
    constexpr std::array<std::uint32_t, VariantCount> Greens{0x63944A, 0x74A04E, 0x558952,
                                                             0x88A54C, 0x63944A, 0xB39C48};
    AddBroadleaf(model, Color::Hex(Greens[variant]), variant);
}

void BlossomTree(FixtureModel& model, int variant) {
    AddBroadleaf(model, Color::Hex(variant % 2 == 0 ? 0xF0B4C4 : 0xE8A0B8), variant);
}

void Conifer(FixtureModel& model, int variant) {
    const Color color =
        math::Lerp(Color::Hex(0x3C7855), Color::Hex(0x5E8E4E), static_cast<float>(variant) / VariantCount);
    AddSkirt(model.bulk, 1.2f, 10.5f, 2.5f, 5, color.Shaded(0.82f));
    AddSkirt(model.farBulk, 1.2f, 10.5f, 2.5f * 1.17f, 3, color.Shaded(0.82f));
    shapes::Bar(model.street, {0.0f, -0.5f, 0.0f}, {0.0f, 2.5f, 0.0f}, 0.4f, palette::Bark);
    AddSkirt(model.street, 1.3f, 7.0f, 3.2f, 7, color);
    AddSkirt(model.street, 3.9f, 9.0f, 2.5f, 6, color);
    AddSkirt(model.street, 6.5f, 11.0f, 1.7f, 5, color);
    // From afar each tier has a side fewer, and spreads as far as a round one of the same area would.
    shapes::Bar(model.farStreet, {0.0f, -0.5f, 0.0f}, {0.0f, 2.5f, 0.0f}, 0.4f, palette::Bark);
    AddSkirt(model.farStreet, 1.3f, 7.0f, 3.2f * 1.03f, 6, color);
    AddSkirt(model.farStreet, 3.9f, 9.0f, 2.5f * 1.05f, 5, color);
    AddSkirt(model.farStreet, 6.5f, 11.0f, 1.7f * 1.09f, 4, color);
    model.AddPost(math::Zero, 0.45f, 5.0f);
    // The lowest skirt spreads widest at a camera's height. Two squares, one turned by 45 degrees, come near a circle.
    for (const float turn : {0.0f, 45.0f}) {
        model.foliage.push_back({{0.0f, 2.15f, 0.0f}, {4.4f, 1.7f, 4.4f}, turn});
        model.foliage.push_back({{0.0f, 4.0f, 0.0f}, {3.4f, 2.0f, 3.4f}, turn});
    }
    model.AddLeaves({0.0f, 6.5f, 0.0f}, {2.4f, 3.0f, 2.4f});
}

void Palm(FixtureModel& model, int variant) {
    constexpr int Joints = 3;
    constexpr int Fronds = 11;
    Random random(variant);
    const float height = random.Range(7.5f, 9.5f);
    const auto trunk = [&](int joint) {
        const float t = static_cast<float>(joint) / Joints;
        return Vec3(0.7f * t * t, height * t, 0.0f);
    };
    for (int joint = 0; joint < Joints; ++joint) {
        const auto rise = static_cast<float>(joint);
        shapes::Bar(model.street, trunk(joint), trunk(joint + 1), 0.36f - 0.05f * rise,
                    Color::Hex(0x7E6B58).Shaded(1.0f + 0.08f * rise));
    }
    // From afar the trunk is one straight piece, and each frond has one fold.
    shapes::Bar(model.farStreet, trunk(0), trunk(Joints), 0.31f, Color::Hex(0x7E6B58).Shaded(1.08f));
    for (int frond = 0; frond < Fronds; ++frond) {
        const Vec3 turn{0.0f, 360.0f * static_cast<float>(frond) / Fronds + random.Range(-9.0f, 9.0f), 0.0f};
        const float lift = std::array{0.85f, 0.15f, 0.5f}[frond % 3];
        const float length = random.Range(2.9f, 3.6f);
        const Color color = Color::Hex(frond % 3 == 0 ? 0x6A9E3E : 0x4A8440);
        for (const bool far : {false, true}) {
            MeshBuilder& pen = far ? model.farStreet : model.street;
            const auto placed = pen.At(trunk(Joints), turn);
            AddFrond(pen, length, lift, color, far);
        }
    }
    model.AddPost(math::Zero, 0.36f, 4.0f);
}

void Bush(FixtureModel& model, int variant) {
    Random random(variant);
    const Color color = Color::Hex(variant == 0 ? 0xC9688C : 0x4F8840);
    AddClump(model.trim, {0.0f, 0.55f, 0.0f}, {1.3f, 0.95f, 1.1f}, 6, 2, color, random);
    model.AddLeaves({0.0f, 0.75f, 0.0f}, {2.2f, 1.5f, 1.9f});
}

void Rock(FixtureModel& model, int variant) {
    Random random(variant);
    AddClump(model.street, {0.0f, 0.3f, 0.0f}, {1.7f, 1.3f, 1.3f}, 5, 2, Color::Hex(0x9A9286), random);
    model.AddSolid(math::Down, {2.2f, 2.2f, 1.7f});
}

} // namespace tolvane::fixtures
