/*
 * Builds a jacketed person as a tree of bone objects with skinned meshes over it, at walking or
 * driving detail. One table of joints, in metres in the figure's standing space, gives the bone
 * objects their places, the skins their bind poses and the vertices their weights, so moving a
 * joint there changes all three. The modelling functions draw in that same space through a
 * `FigureModeller`, which records bone influences beside the vertices. `BuildCharacterFigure`
 * makes the bones first, then the skins that refer to them, then the animator, and hands back
 * references to what it made.
 */
#include "content/characters/CharacterFigure.h"

#include "content/characters/CharacterClips.h"
#include "content/modelling/MeshBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedMesh.h"
#include "engine/render/LodGroup.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"

#include <cmath>

namespace tolvane {
namespace {

constexpr float Tau = 6.2831853f;

// The seated driver is seen through the glass, in the city: from the chase view 5 m away or more, and from 2 or 3 m
// only by someone on foot beside another player's car. At 1280x720, six tenths of the walker's segments keep every
// outline within a pixel of the walker's from the chase view and within two from 2 m, at half the triangles.
constexpr float DriverFineness = 0.6f;

// The values are indices: into `Skeleton()`, into the list of bone transforms and into each skin's
// influences. A parent comes before its children, since `BuildCharacterFigure` looks the parent's
// object up in what it has already made. A new bone needs its place here and a row at the same
// place in the table.
enum Bone : std::uint16_t {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR,
    BoneCount
};

// `joint` is an absolute position, not an offset from the parent, and `parent` is -1 for the bone
// that hangs from the rig. `tip` moves nothing: it only ends the segment that vertex distances are
// measured to, and must differ from `joint`.
struct BoneSpec {
    const char* name;
    int parent;
    Vec3 joint; // standing, in the figure's space
    Vec3 tip;   // where the bone ends, for the skin's weights
};

/// The left side; the right mirrors it.
constexpr Vec3 Shoulder{-0.195f, 1.43f, -0.01f};
constexpr Vec3 Elbow{-0.225f, 1.165f, -0.025f};
constexpr Vec3 Wrist{-0.242f, 0.925f, -0.005f};
constexpr Vec3 Fingers{-0.246f, 0.78f, 0.005f};
constexpr Vec3 Hip{-0.1f, 0.925f, 0.0f};
constexpr Vec3 Knee{-0.105f, 0.5f, 0.012f};
constexpr Vec3 Ankle{-0.11f, 0.095f, -0.02f};
constexpr Vec3 Toes{-0.11f, 0.03f, 0.18f};

// Mirrors a point across x = 0, so an elbow at x = -0.225 gives one at 0.225. The right side has
// no numbers of its own to keep in step.
constexpr Vec3 Right(Vec3 left) {
    return {-left.x, left.y, left.z};
}

// Rows stand in the order of `Bone`. The array's type rejects a row too many, but a missing last
// row would compile and leave a bone without a name, at the origin.
const std::array<BoneSpec, BoneCount>& Skeleton() {
    static const std::array<BoneSpec, BoneCount> bones{{
        {"Hips", -1, {0.0f, figure::HipsHeight, 0.0f}, {0.0f, 1.08f, 0.0f}},
        {"Spine", Hips, {0.0f, 1.08f, 0.0f}, {0.0f, 1.27f, 0.0f}},
        {"Chest", Spine, {0.0f, 1.27f, 0.0f}, {0.0f, 1.48f, 0.0f}},
        {"Neck", Chest, {0.0f, 1.48f, -0.005f}, {0.0f, 1.57f, 0.0f}},
        {"Head", Neck, {0.0f, 1.57f, 0.0f}, {0.0f, 1.80f, 0.01f}},
        {"UpperArm.L", Chest, Shoulder, Elbow},
        {"LowerArm.L", UpperArmL, Elbow, Wrist},
        {"Hand.L", LowerArmL, Wrist, Fingers},
        {"UpperArm.R", Chest, Right(Shoulder), Right(Elbow)},
        {"LowerArm.R", UpperArmR, Right(Elbow), Right(Wrist)},
        {"Hand.R", LowerArmR, Right(Wrist), Right(Fingers)},
        {"UpperLeg.L", Hips, Hip, Knee},
        {"LowerLeg.L", UpperLegL, Knee, Ankle},
        {"Foot.L", LowerLegL, Ankle, Toes},
        {"UpperLeg.R", Hips, Right(Hip), Right(Knee)},
        {"LowerLeg.R", UpperLegR, Right(Knee), Right(Ankle)},
        {"Foot.R", LowerLegR, Right(Ankle), Right(Toes)},
    }};
    return bones;
}

namespace palette {
const Color Skin = Color::Hex(0xC98B66);
const Color Hair = Color::Hex(0x2E221C);
const Color Jacket = Color::Hex(0x1F6F86);
const Color JacketDark = Color::Hex(0x17505F);
const Color Shirt = Color::Hex(0xECE8E0);
const Color Jeans = Color::Hex(0x2D3A56);
const Color Belt = Color::Hex(0x3B2A20);
const Color Shoe = Color::Hex(0xE9E6E1);
const Color Sole = Color::Hex(0x3A3633);
const Color Eye = Color::Hex(0x1E1A18);
const Color Lips = Color::Hex(0x99564C);
} // namespace palette

/// A ring of an upright body part: a rounded box in plan, `squareness` 2 for an ellipse.
std::vector<Vec3> Ring(float y, float halfWidth, float halfDepth, float z, float squareness = 2.6f, int points = 20) {
    std::vector<Vec3> ring;
    for (int i = 0; i < points; ++i) {
        // The angle stops one step short of the full turn, so the first point isn't repeated; the
        // loft closes the ring itself.
        const float angle = Tau * static_cast<float>(i) / points;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // A superellipse: an exponent below 1 pushes the diagonals outwards. With `squareness` 2.6
        // it is 0.77, and at 45 degrees 0.707 becomes 0.766, a fuller corner. The power is taken
        // of the absolute value and the sign put back, because a negative base with a fractional
        // exponent gives no number.
        const float x = std::copysign(std::pow(std::abs(c), 2.0f / squareness), c);
        const float d = std::copysign(std::pow(std::abs(s), 2.0f / squareness), s);
        // Turning from +x towards -z, stacked upwards, faces out.
        ring.emplace_back(halfWidth * x, y, z - halfDepth * d);
    }
    return ring;
}

/// A round limb along `axis`, with its radius at each point of it.
void Limb(MeshBuilder& pen, std::span<const Vec3> axis, std::span<const float> radii, int points) {
    // Takes one radius for each axis point, and indexes `radii` without a check. At least two
    // points are needed, neighbours apart from each other, or a section has no direction.
    std::vector<std::vector<Vec3>> sections;
    for (std::size_t i = 0; i < axis.size(); ++i) {
        // An inner section faces along the line between its two neighbours, which halves the bend
        // at a knee or elbow. The clamped indices make the end sections use the one segment they
        // touch.
        const Vec3 along = math::Normalized(axis[std::min(i + 1, axis.size() - 1)] - axis[i > 0 ? i - 1 : 0]);
        const Vec3 across = math::Normalized(glm::cross(math::Forward, along));
        // An axis running along `Forward` has no usable cross product with it. Whether that
        // normalises to zero or to no number, the comparison fails and `math::Right` takes over.
        const Vec3 u = math::LengthSquared(across) > 0.5f ? across : math::Right;
        // As `u` comes from the same fixed direction for every section, point p of one ring lies
        // over point p of the next, and the limb doesn't twist along its length.
        const Vec3 v = glm::cross(along, u);
        std::vector<Vec3> ring;
        for (int p = 0; p < points; ++p) {
            const float angle = Tau * static_cast<float>(p) / points;
            ring.push_back(axis[i] + radii[i] * (std::cos(angle) * u + std::sin(angle) * v));
        }
        sections.push_back(std::move(ring));
    }
    pen.Loft(sections, {.closed = true, .capped = true, .creaseAngle = 80.0f});
}

// At `t` 0 this is `from`, at 1 it is `to`; `t` isn't clamped, so values outside that range run
// past the ends.
Vec3 Along(const Vec3& from, const Vec3& to, float t) {
    return from + (to - from) * t;
}

/// Builds parts of the figure and remembers, for each vertex, which bones may move it.
class FigureModeller {
public:
    /// `fineness` scales the segments of every round part: 1 for a figure that a camera comes close to.
    explicit FigureModeller(float fineness) : _fineness(fineness) {}

    /// How many segments a round part gets that has `full` on the finest figure. Even, so that both halves match.
    int Steps(int full) const {
        constexpr int Fewest = 6;
        // Halved, rounded and doubled to stay even. At a fineness of 0.6, 28 becomes 8.4, then 8,
        // then 16 segments; 8 becomes 2.4, then 2, then 4, and is raised to 6.
        return std::max(Fewest, 2 * static_cast<int>(std::lround(static_cast<float>(full) * _fineness / 2.0f)));
    }

    // Runs `model`, then weighs just the vertices it added, against `candidates` alone. Influence
    // i belongs to vertex i, so `model` may only append, and vertices drawn outside a `Part` would
    // shift the pairing. `candidates` must not be empty. Naming few bones is what keeps a part
    // from following a limb that merely happens to be near.
    void Part(std::initializer_list<Bone> candidates, const std::function<void(MeshBuilder&)>& model) {
        const std::size_t first = _pen.Vertices().size();
        model(_pen);
        for (std::size_t v = first; v < _pen.Vertices().size(); ++v) {
            _influences.push_back(Weigh(_pen.Vertices()[v].position, candidates));
        }
    }

    MeshBuilder& Pen() { return _pen; }

    // Ends the modeller's work: the influences are moved out, so it is called once. `bones` must
    // be in the order of `Skeleton()`, as the bind poses are added in that order and the
    // influences hold its indices.
    SkinnedMesh& Finish(SceneObject& object, const std::vector<Ref<Transform>>& bones) {
        auto mesh = _pen.ToMesh();
        // The colours are in the vertices and the material is plain white, so one shared material
        // serves the body and the head of every figure.
        auto& renderer = object.AddComponent<MeshRenderer>(
            mesh, Resources::Shared<Material>("Characters/Figure", [] { return Material::Lit(Color::White, 0.22f); }));
        auto& skin = object.AddComponent<SkinnedMesh>();
        skin.source = mesh;
        skin.influences = std::move(_influences);
        skin.bones = bones;
        skin.renderer = &renderer;
        for (const BoneSpec& bone : Skeleton()) {
            // Takes a vertex from the figure's standing space into the bone's own. No rotation
            // enters, since bones rest unrotated: for the head, whose joint is at y = 1.57, a
            // vertex at 1.80 becomes 0.23.
            skin.bindPoses.push_back(glm::inverse(math::Compose(bone.joint, math::Identity)));
        }
        return skin;
    }

private:
    static float DistanceToBone(const Vec3& point, const BoneSpec& bone) {
        const Vec3 segment = bone.tip - bone.joint;
        // Projects the point on the bone's line and holds it between the two ends. For a point on
        // the spine's line at y = 1.46, with the bone from 1.08 to 1.27, t would be 2; clamped to
        // 1, it measures 0.19 to the tip.
        const float t = math::Clamp01(glm::dot(point - bone.joint, segment) / glm::dot(segment, segment));
        return glm::distance(point, bone.joint + segment * t);
    }

    /// The two nearest bones share a vertex, the nearer by far the more; a vertex between them takes half of each.
    static SkinnedMesh::Influence Weigh(const Vec3& point, std::initializer_list<Bone> candidates) {
        Bone nearest = *candidates.begin();
        Bone second = nearest;
        float nearestDistance = 1e9f;
        float secondDistance = 1e9f;
        for (const Bone bone : candidates) {
            const float distance = DistanceToBone(point, Skeleton()[bone]);
            // A new nearest bone pushes the old one down to second place, so one pass finds both.
            // On equal distances the earlier candidate stays nearest.
            if (distance < nearestDistance) {
                second = nearest;
                secondDistance = nearestDistance;
                nearest = bone;
                nearestDistance = distance;
            } else if (distance < secondDistance) {
                second = bone;
                secondDistance = distance;
            }
        }
        // Happens with a single candidate, which takes the vertex whole.
        if (second == nearest) {
            return {{nearest, nearest}, 1.0f};
        }
        // Weights fall with the fourth power of distance. At 0.05 and 0.10 m the nearer bone gets
        // 0.0001 / 0.00010625, about 0.94; at equal distances each gets 0.5. The floor keeps the
        // divisor above zero for a vertex on a joint where both bones meet.
        const float a = std::pow(std::max(nearestDistance, 1e-4f), 4.0f);
        const float b = std::pow(secondDistance, 4.0f);
        return {{nearest, second}, b / (a + b)};
    }

    float _fineness;
    MeshBuilder _pen;
    std::vector<SkinnedMesh::Influence> _influences;
};

void ModelTorso(FigureModeller& figure) {
    // All rings of a loft share this one count, so that they join point for point.
    const int around = figure.Steps(28);
    figure.Part({Hips, Spine, Chest}, [around](MeshBuilder& pen) {
        pen.SetColor(palette::Jacket);
        const std::vector<std::vector<Vec3>> rings{
            Ring(0.84f, 0.163f, 0.107f, 0.0f, 2.6f, around),   Ring(0.95f, 0.164f, 0.108f, 0.0f, 2.6f, around),
            Ring(1.08f, 0.162f, 0.106f, 0.004f, 2.6f, around), Ring(1.22f, 0.184f, 0.12f, 0.014f, 2.6f, around),
            Ring(1.34f, 0.2f, 0.12f, 0.008f, 2.8f, around),    Ring(1.415f, 0.206f, 0.108f, -0.004f, 3.0f, around),
            Ring(1.465f, 0.178f, 0.09f, -0.01f, 2.8f, around), Ring(1.5f, 0.07f, 0.06f, -0.006f, 2.0f, around)};
        pen.Loft(rings, {.closed = true, .capped = true, .creaseAngle = 70.0f});
    });
    // Rounds the shoulders where the sleeves meet the body.
    for (const Vec3& shoulder : {Shoulder, Right(Shoulder)}) {
        // The left side is -x, so the sign of the shoulder's x picks the arm. Sharing each ball
        // with the chest lets it turn only partly when the arm swings, which fills the seam.
        figure.Part({Chest, shoulder.x < 0 ? UpperArmL : UpperArmR}, [&](MeshBuilder& pen) {
            pen.SetColor(palette::Jacket);
            pen.Ellipsoid({shoulder.x * 0.9f, shoulder.y - 0.015f, shoulder.z}, {0.062f, 0.05f, 0.066f},
                          figure.Steps(14));
        });
    }
    figure.Part({Chest, Neck}, [&](MeshBuilder& pen) {
        pen.SetColor(palette::JacketDark);
        // The collar is wider but ends at 1.525 m; the shirt inside it goes on to 1.535 m and
        // shows as a rim one centimetre high.
        pen.Cylinder({0.0f, 1.46f, -0.012f}, {0.0f, 1.525f, -0.018f}, 0.074f, figure.Steps(18));
        pen.SetColor(palette::Shirt);
        pen.Cylinder({0.0f, 1.47f, -0.008f}, {0.0f, 1.535f, -0.012f}, 0.058f, figure.Steps(16));
    });
    // The zip and two pockets.
    figure.Part({Spine, Chest}, [](MeshBuilder& pen) {
        pen.SetColor(palette::JacketDark);
        pen.Box({0.0f, 1.17f, 0.121f}, {0.012f, 0.56f, 0.012f});
        for (const float x : {-1.0f, 1.0f}) {
            pen.Box({x * 0.09f, 1.0f, 0.108f}, {0.07f, 0.01f, 0.01f});
        }
    });
}

void ModelLegs(FigureModeller& figure) {
    // With the hips alone, so that it never pokes through the jacket as the legs swing.
    const int around = figure.Steps(20);
    figure.Part({Hips}, [around](MeshBuilder& pen) {
        pen.SetColor(palette::Jeans);
        const std::vector<std::vector<Vec3>> rings{Ring(0.8f, 0.145f, 0.094f, 0.0f, 2.6f, around),
                                                   Ring(0.9f, 0.152f, 0.098f, 0.0f, 2.6f, around),
                                                   Ring(0.975f, 0.148f, 0.096f, 0.0f, 2.6f, around)};
        // The count before the loft marks where its vertices begin, so the recolouring can't touch
        // parts drawn earlier with the same pen.
        const std::size_t first = pen.Vertices().size();
        pen.Loft(rings, {.closed = true, .capped = true, .creaseAngle = 70.0f});
        for (MeshBuilder::Vertex& vertex : pen.Vertices().subspan(first)) {
            // Of the three rings only the one at 0.975 m is above this height, so it and its cap
            // turn into the belt.
            if (vertex.position.y > 0.94f) {
                vertex.color = palette::Belt;
            }
        }
    });
    for (int side = 0; side < 2; ++side) {
        // The points are mirrored before modelling, not the finished triangles, so the right leg's
        // faces still turn outwards.
        const auto mirror = [side](Vec3 point) { return side == 0 ? point : Right(point); };
        const Bone upper = side == 0 ? UpperLegL : UpperLegR;
        const Bone lower = side == 0 ? LowerLegL : LowerLegR;
        const Bone foot = side == 0 ? FootL : FootR;
        // The other leg's bones are left out on purpose. The left thigh starts at x = -0.07 with a
        // radius of 0.088 and so reaches over the middle; weighed against both legs, its inner
        // side could follow the wrong one.
        figure.Part({Hips, upper, lower}, [&](MeshBuilder& pen) {
            pen.SetColor(palette::Jeans);
            // The top ring sits inside the jacket, nearer the middle than the hip joint.
            const Vec3 hip = mirror(Hip) * Vec3(0.7f, 1.0f, 1.0f) + Vec3(0.0f, 0.02f, 0.0f);
            const Vec3 knee = mirror(Knee);
            const Vec3 ankle = mirror(Ankle) + Vec3(0.0f, 0.04f, 0.0f);
            // Seven points to match the seven radii below, entry by entry. The sections above and
            // below the knee give the bend more than one ring to spread over.
            const std::array axis{hip,  Along(hip, knee, 0.3f),    Along(hip, knee, 0.65f),
                                  knee, Along(knee, ankle, 0.25f), Along(knee, ankle, 0.6f),
                                  ankle};
            const std::array radii{0.088f, 0.09f, 0.078f, 0.064f, 0.067f, 0.058f, 0.055f};
            Limb(pen, axis, radii, figure.Steps(12));
        });
        figure.Part({foot, lower}, [&](MeshBuilder& pen) {
            const Vec3 ankle = mirror(Ankle);
            pen.SetColor(palette::Shoe);
            pen.BevelledBox({ankle.x, 0.064f, 0.05f}, {0.115f, 0.105f, 0.285f}, 0.045f);
            pen.SetColor(palette::Sole);
            // The sole's centre is at half its thickness, 0.017 of 0.034 m, which puts its
            // underside on the ground at y = 0.
            pen.BevelledBox({ankle.x, 0.017f, 0.052f}, {0.122f, 0.034f, 0.3f}, 0.014f);
        });
    }
}

void ModelArms(FigureModeller& figure) {
    for (int side = 0; side < 2; ++side) {
        const auto mirror = [side](Vec3 point) { return side == 0 ? point : Right(point); };
        const Bone upper = side == 0 ? UpperArmL : UpperArmR;
        const Bone lower = side == 0 ? LowerArmL : LowerArmR;
        const Bone hand = side == 0 ? HandL : HandR;
        const Vec3 shoulder = mirror(Shoulder);
        const Vec3 elbow = mirror(Elbow);
        const Vec3 wrist = mirror(Wrist);
        // The chest is a candidate so that the top of the sleeve stays with the body while the
        // rest follows the arm.
        figure.Part({Chest, upper, lower}, [&](MeshBuilder& pen) {
            pen.SetColor(palette::Jacket);
            // The sleeve starts inside the shoulder, so that its end doesn't stand proud of the body.
            const std::array axis{Along(shoulder, elbow, 0.1f) - Vec3(shoulder.x * 0.12f, 0.0f, 0.0f),
                                  Along(shoulder, elbow, 0.45f),
                                  elbow,
                                  Along(elbow, wrist, 0.5f),
                                  Along(elbow, wrist, 0.86f),
                                  Along(elbow, wrist, 0.9f),
                                  Along(elbow, wrist, 0.97f)};
            // The step from 0.048 to 0.052 falls between 0.86 and 0.9 of the forearm, about a
            // centimetre, and makes the edge of a cuff.
            const std::array radii{0.066f, 0.063f, 0.055f, 0.052f, 0.048f, 0.052f, 0.051f};
            Limb(pen, axis, radii, figure.Steps(12));
        });
        figure.Part({hand, lower}, [&](MeshBuilder& pen) {
            pen.SetColor(palette::Skin);
            // Begins 3 cm above the wrist, inside the wider sleeve that ends just short of it, so
            // no gap opens when the hand bends.
            pen.Cylinder(wrist + Vec3(0.0f, 0.03f, 0.0f), wrist - Vec3(0.0f, 0.02f, 0.0f), 0.036f, figure.Steps(10));
            pen.Ellipsoid(wrist + Vec3(0.0f, -0.072f, 0.006f), {0.031f, 0.072f, 0.05f}, figure.Steps(12));
            pen.Ellipsoid(wrist + Vec3(side == 0 ? 0.014f : -0.014f, -0.052f, 0.048f), {0.018f, 0.036f, 0.018f},
                          figure.Steps(8));
        });
    }
}

void ModelHead(FigureModeller& figure) {
    figure.Part({Head, Neck}, [&](MeshBuilder& pen) {
        pen.SetColor(palette::Skin);
        // Starts down inside the collar and ends inside the head, so neither end shows.
        pen.Cylinder({0.0f, 1.46f, -0.012f}, {0.0f, 1.62f, -0.004f}, 0.05f, figure.Steps(12));
    });
    // A head a little large for the body reads better from the chase distance.
    figure.Part({Head}, [&](MeshBuilder& pen) {
        constexpr Vec3 Joint{0.0f, 1.57f, 0.0f};
        const auto scaled = pen.At(Joint, Vec3(0.0f), Vec3(1.14f));
        // Parts are written at their places in the unscaled figure and turned into offsets from
        // the head's joint, about which the 1.14 works. The top of the hair, 1.742 + 0.084 =
        // 1.826, is 0.256 above the joint; scaled, 0.292, which gives 1.862 and agrees with
        // `figure::Height`.
        const auto at = [&](float x, float y, float z) { return Vec3(x, y, z) - Joint; };
        pen.SetColor(palette::Skin);
        pen.Ellipsoid(at(0.0f, 1.695f, 0.012f), {0.088f, 0.11f, 0.1f}, figure.Steps(18));
        pen.Ellipsoid(at(0.0f, 1.64f, 0.026f), {0.074f, 0.058f, 0.082f}, figure.Steps(14));
        pen.Ellipsoid(at(0.0f, 1.685f, 0.108f), {0.014f, 0.022f, 0.02f}, figure.Steps(8));
        for (const float x : {-1.0f, 1.0f}) {
            pen.Ellipsoid(at(x * 0.087f, 1.69f, 0.0f), {0.014f, 0.026f, 0.02f}, figure.Steps(8));
        }
        pen.SetColor(palette::Hair);
        pen.Ellipsoid(at(0.0f, 1.742f, -0.012f), {0.095f, 0.084f, 0.104f}, figure.Steps(18));
        pen.Ellipsoid(at(0.0f, 1.694f, -0.045f), {0.088f, 0.072f, 0.07f}, figure.Steps(14));
        // A quiff over the forehead.
        pen.Ellipsoid(at(0.0f, 1.782f, 0.06f), {0.07f, 0.035f, 0.05f}, figure.Steps(12));
        for (const float x : {-1.0f, 1.0f}) {
            pen.BevelledBox(at(x * 0.034f, 1.728f, 0.099f), {0.034f, 0.009f, 0.012f}, 0.003f);
        }
        pen.SetColor(palette::Eye);
        for (const float x : {-1.0f, 1.0f}) {
            // Scaled about the joint, 1.706 becomes 1.725, close to `figure::EyeHeight`. Moving
            // the eyes or the joint means changing that constant too.
            pen.Ellipsoid(at(x * 0.033f, 1.706f, 0.098f), {0.012f, 0.014f, 0.008f}, figure.Steps(8));
        }
        pen.SetColor(palette::Lips);
        pen.BevelledBox(at(0.0f, 1.638f, 0.104f), {0.034f, 0.008f, 0.01f}, 0.003f);
    });
}

void AddAnimator(SceneObject& object, CharacterRole role, CharacterFigure& figure) {
    Animator& animator = object.AddComponent<Animator>();
    if (role == CharacterRole::Walker) {
        // "Speed" is in metres per second, as the blend points are the speeds of the clips
        // themselves. The names "Grounded" and "Speed" must match what the controller sets.
        animator.states = {
            {.name = "Air", .motions = {{CharacterClips::Air()}}, .conditionBool = "Grounded", .conditionValue = false},
            {.name = "Move",
             .motions = {{CharacterClips::Idle(), 0.0f},
                         {CharacterClips::Walk(), CharacterClips::WalkSpeed},
                         {CharacterClips::Run(), CharacterClips::RunSpeed}},
             .blendParameter = "Speed"},
        };
        animator.crossFadeSeconds = 0.15f;
    } else {
        animator.states = {{.name = "Seated", .motions = {{CharacterClips::Seated()}}}};
    }
    figure.animator = &animator;
}

/// The body and the head, with `fineness` as `FigureModeller` takes it. Their renderers are added to the figure's.
std::array<MeshRenderer*, 2> AddSkins(SceneObject& root, const std::vector<Ref<Transform>>& bones, float fineness,
                                      const std::string& prefix, CharacterFigure& figure) {
    // Body and head get a modeller each, because the head needs a renderer of its own and
    // influences count from a mesh's first vertex.
    FigureModeller body(fineness);
    ModelTorso(body);
    ModelLegs(body);
    ModelArms(body);
    MeshRenderer* const bodyRenderer = body.Finish(root.AddChild(prefix + "Body"), bones).renderer.Get();

    FigureModeller head(fineness);
    ModelHead(head);
    MeshRenderer* const headRenderer = head.Finish(root.AddChild(prefix + "Head Mesh"), bones).renderer.Get();
    figure.renderers.insert(figure.renderers.end(), {bodyRenderer, headRenderer});
    // Called twice for a walker, so this list holds the heads of both detail levels, and whoever
    // hides the head hides it at either distance.
    figure.headRenderers.emplace_back(headRenderer);
    return {bodyRenderer, headRenderer};
}

/// Another player's walker may be far off. From there it is drawn and bent with the driver's segments, which also
/// throw its shadow; beyond the last level nothing of it is drawn.
void AddDistantSkins(SceneObject& root, const std::vector<Ref<Transform>>& bones, CharacterFigure& figure) {
    constexpr float DetailedUntil = 10.0f; // m
    constexpr float DrawnUntil = 300.0f;
    // Copied before `AddSkins` appends the distant renderers to the same list; taken afterwards,
    // the near level would draw both sets at once.
    const std::vector<Ref<Drawable>> near(figure.renderers.begin(), figure.renderers.end());
    const std::array distant = AddSkins(root, bones, DriverFineness, "Distant ", figure);
    auto& levels = root.AddComponent<LodGroup>();
    levels.center = {0.0f, figure::HipsHeight, 0.0f};
    levels.levels = {{DetailedUntil, near}, {DrawnUntil, {distant[0], distant[1]}}};
}

} // namespace

CharacterFigure BuildCharacterFigure(SceneObject& parent, CharacterRole role, float scale) {
    CharacterFigure figure;
    SceneObject& root = parent.AddChild("Figure");
    // Scaling the root sizes bones and skins together, so everything below it is written in
    // unscaled metres.
    root.GetTransform().SetLocalScale(Vec3(scale));
    figure.root = &root;

    // The rig lifts the hips to their height, so that the clips move the hips by offsets.
    SceneObject& rig = root.AddChild("Rig", {0.0f, figure::HipsHeight, 0.0f});
    std::vector<Ref<Transform>> bones;
    std::vector<SceneObject*> objects;
    for (const BoneSpec& bone : Skeleton()) {
        SceneObject& above = bone.parent < 0 ? rig : *objects[bone.parent];
        // Turns absolute joints into offsets from the parent; plain subtraction will do because no
        // bone is rotated at rest. The head gets 1.57 - 1.48 = 0.09 in height, and the hips get
        // zero, as the rig already stands at their height.
        const Vec3 aboveJoint = bone.parent < 0 ? Vec3(0.0f, figure::HipsHeight, 0.0f) : Skeleton()[bone.parent].joint;
        SceneObject& object = above.AddChild(bone.name, bone.joint - aboveJoint);
        objects.push_back(&object);
        bones.emplace_back(&object.GetTransform());
    }
    figure.hips = bones[Hips];
    figure.head = bones[Head];
    figure.arms = {
        {{bones[UpperArmL], bones[LowerArmL], bones[HandL]}, {bones[UpperArmR], bones[LowerArmR], bones[HandR]}}};
    figure.legs = {
        {{bones[UpperLegL], bones[LowerLegL], bones[FootL]}, {bones[UpperLegR], bones[LowerLegR], bones[FootR]}}};

    if (role == CharacterRole::Driver) {
        AddSkins(root, bones, DriverFineness, "", figure);
    } else {
        // The detailed skins must come first: `AddDistantSkins` takes whatever renderers the
        // figure has by then as its near level.
        AddSkins(root, bones, 1.0f, "", figure);
        AddDistantSkins(root, bones, figure);
    }

    AddAnimator(root, role, figure);
    return figure;
}

} // namespace tolvane
