/*
 * Runs the physics world through small scenes and compares the results with values worked out by
 * hand. The fixture's helpers build static colliders, crates and floors, and Witness notes the
 * contact and trigger calls that reach its object. Step sets the frame to 0.02 s, the length of
 * one physics step, for tests that count steps, while RunFor lets a scene settle or play out.
 * Tests that go through several floors restart the engine or destroy their objects between rounds,
 * so that nothing is left over from the round before.
 */
#include "engine/physics/Physics.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CastWheel.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HullCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

using testing::ElementsAre;

// Measures the straight distance between the two points, so the tolerance covers all three axes
// together and not each one.
MATCHER_P2(IsNear, expected, tolerance, "") {
    *result_listener << fmt::format("({}, {}, {})", arg.x, arg.y, arg.z);
    return glm::distance(arg, expected) <= tolerance;
}

// Notes each call as a word and keeps the numbers of the latest collision. A body with several
// colliders should still give one call for each meeting, and the list would show any repeat.
struct Witness final : Component {
    void OnCollisionEnter(const Collision& collision) override {
        calls.push_back("hit " + collision.collider->Name());
        relativeVelocity = collision.relativeVelocity;
        impulse = collision.impulse;
        contact = collision.contacts.front();
    }
    void OnCollisionExit(const Collision&) override { calls.emplace_back("part"); }
    void OnTriggerEnter(Collider& other) override {
        calls.emplace_back("enter");
        if (destroysVisitors) {
            // Destroys the visitor at once, from inside the callback, so physics has to cope with
            // a body that vanishes while its events are being sent.
            other.Object().Root().DestroyNow();
        }
    }
    void OnTriggerExit(Collider&) override { calls.emplace_back("exit"); }

    std::vector<std::string> calls;
    Vec3 relativeVelocity;
    Vec3 impulse;
    ContactPoint contact;
    bool destroysVisitors = false;
};

class PhysicsTest : public EngineTest {
protected:
    static SceneObject& At(const Vec3& position, const char* name = "Thing") {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition(position);
        return object;
    }

    // Has no body, so it stays put as part of the level until one is added.
    static BoxCollider& Block(const Vec3& center, const Vec3& size, const char* name = "Block") {
        auto& box = At(center, name).AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }

    // One metre thick and centred half a metre down, so its top is at 0.
    static BoxCollider& Floor() { return Block({0.0f, -0.5f, 0.0f}, {2000.0f, 1.0f, 2000.0f}, "Floor"); }

    /// A level square of 80 m, in cells of 2 m.
    static MeshCollider& MeshFloor() {
        // 41 points a side make 40 cells of 2 m, from -40 to 40.
        constexpr std::uint32_t Side = 41;
        auto mesh = std::make_shared<Mesh>();
        for (std::uint32_t i = 0; i < Side * Side; ++i) {
            const Vec2 place = Vec2(i % Side, i / Side) * 2.0f - 40.0f;
            mesh->positions.emplace_back(place.x, 0.0f, place.y);
            // The last point of a row and the last row start no cell. The two triangles of each
            // cell are wound so that the cross product of their first two edges points up.
            if (i % Side + 1 < Side && i / Side + 1 < Side) {
                mesh->indices.insert(mesh->indices.end(), {i, i + Side, i + 1, i + 1, i + Side, i + Side + 1});
            }
        }
        auto& collider = At({}, "Floor").AddComponent<MeshCollider>();
        collider.mesh = mesh;
        return collider;
    }

    // A cube of 1 m, so it rests on a floor at a height of 0.5.
    static RigidBody& Crate(const Vec3& position, float mass = 10.0f) {
        auto& body = Block(position, math::One, "Crate").Object().AddComponent<RigidBody>();
        body.mass = mass;
        return body;
    }

    // Without gravity, it keeps its velocity until something acts on it.
    static RigidBody& Floating(const Vec3& position, const Vec3& velocity = {}, float mass = 10.0f) {
        RigidBody& body = Crate(position, mass);
        body.useGravity = false;
        body.SetVelocity(velocity);
        return body;
    }

    // A base 1 m square at -0.5 and a tip at 0.5, so it rests on its base with its centre at 0.5
    // as well.
    static std::vector<Vec3> Pyramid() {
        return {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, {0, 0.5f, 0}};
    }

    // The frame length stays set after the call, so later frames of the same test are this long
    // too.
    void Step(int count = 1) {
        frameSeconds = 0.02;
        RunFrames(count);
    }
};

TEST_F(PhysicsTest, EveryShapeComesToRestAndSleepsOnEveryKindOfFloor) {
    for (const bool mesh : {false, true}) {
        RestartEngine();
        mesh ? static_cast<void>(MeshFloor()) : static_cast<void>(Floor());
        At({0.3f, 2.0f, 0.0f}).AddComponent<BoxCollider>();
        At({4.0f, 2.0f, 0.0f}).AddComponent<SphereCollider>();
        At({8.0f, 2.0f, 0.0f}).AddComponent<HullCollider>().points = Pyramid();
        // Laid on its side, so that it rests on its radius of 0.5 and the same height can be
        // expected of every shape.
        At({12.0f, 2.0f, 0.0f}).AddComponent<CapsuleCollider>().GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        std::vector<RigidBody*> bodies;
        // The floor was made first and is therefore the first root. It is skipped, as it has to
        // stay without a body.
        for (SceneObject* root : Scene::Roots().subspan(1)) {
            bodies.push_back(&root->AddComponent<RigidBody>());
        }
        RunFor(3.0);
        for (const RigidBody* body : bodies) {
            SCOPED_TRACE(fmt::format("mesh {}, x {}", mesh, body->Position().x));
            EXPECT_NEAR(body->GetTransform().Position().y, 0.5f, 0.012f);
            EXPECT_TRUE(body->IsSleeping());
        }
    }
}

TEST_F(PhysicsTest, ASleepingStackStandsUntilItsSupportGoes) {
    Floor();
    RigidBody& bottom = Crate({0.0f, 0.5f, 0.0f});
    Crate({0.1f, 1.5f, 0.0f});
    RigidBody& top = Crate({0.0f, 2.5f, 0.1f});
    RunFor(3.0);
    EXPECT_TRUE(top.IsSleeping());
    EXPECT_THAT(top.Position(), IsNear(Vec3(0.0f, 2.5f, 0.1f), 0.04f));

    // The support vanishes without touching anything, so the sleepers above must be woken by its
    // going. The top crate then comes down by one crate, from 2.5 to 1.5.
    bottom.Object().SetActive(false);
    RunFor(2.0);
    EXPECT_NEAR(top.Position().y, 1.5f, 0.03f);
}

TEST_F(PhysicsTest, ARowOfSleepersGivesWayInsteadOfActingAsAWall) {
    for (const float z : {5.0f, 6.0f, 7.0f}) {
        Floating({0.0f, 0.0f, z}, {}, 1.0f).Sleep();
    }
    const RigidBody& ram = Floating({}, {0.0f, 0.0f, 20.0f}, 1000.0f);
    RunFor(1.0);
    // Pushing all three along costs little: 1000 * 20 / 1003 = 19.9 m/s. Sleepers that acted as
    // fixed would stop the ram instead.
    EXPECT_NEAR(ram.Velocity().z, 20.0f, 0.3f);
}

TEST_F(PhysicsTest, ABoxSlidesOverTheSeamsOfAMeshWithoutTripping) {
    MeshFloor().material = std::make_shared<SurfaceMaterial>(SurfaceMaterial{.friction = 0.0f});
    // In 2.5 s the box goes 50 m along x and 32.5 m along z, which ends at (20, 12.5), still on
    // the mesh. On the way it crosses a seam every 2 m on each axis, and with no friction only
    // those could slow or tip it.
    RigidBody& box = Crate({-30.0f, 0.5f, -20.0f});
    box.SetVelocity({20.0f, 0.0f, 13.0f});
    RunFor(2.5);
    EXPECT_THAT(box.Velocity(), IsNear(Vec3(20.0f, 0.0f, 13.0f), 0.1f));
    EXPECT_LT(glm::length(box.AngularVelocity()), 0.05f);
}

TEST_F(PhysicsTest, PushesAndDragFollowTheirFormulas) {
    RigidBody& body = Floating({});
    body.angularDrag = 0.0f;
    // A force of 500 N on 10 kg for one step of 0.02 s gives 1 m/s, and an acceleration of 50
    // gives 1 m/s whatever the mass. The impulse gives 30 / 10 = 3 m/s at once. The second step
    // shows that the first two are used up.
    body.AddForce({500.0f, 0.0f, 0.0f});
    body.AddForce({0.0f, 50.0f, 0.0f}, PushKind::Acceleration);
    body.AddForce({0.0f, 0.0f, 30.0f}, PushKind::Impulse);
    EXPECT_THAT(body.Velocity(), IsNear(Vec3(0.0f, 0.0f, 3.0f), 1e-5f)) << "forces wait for the step";
    Step(2);
    EXPECT_THAT(body.Velocity(), IsNear(Vec3(1.0f, 1.0f, 3.0f), 1e-5f)) << "and last for one";

    // A cube of 10 kg has an inertia of 10/6, wherever its centre of mass is put.
    body.SetCenterOfMass({0.0f, 0.0f, -1.0f});
    // The push meets the body 1 m ahead of its centre of mass, so the turning impulse is 1 * 5,
    // and 5 / (10/6) = 3 rad/s. It also adds 5 / 10 = 0.5 m/s, the 1.5 expected below.
    body.AddForceAt({5.0f, 0.0f, 0.0f}, body.Position(), PushKind::Impulse);
    EXPECT_THAT(body.AngularVelocity(), IsNear(Vec3(0.0f, 3.0f, 0.0f), 1e-3f));

    // Drag takes away its product with the step: 10 * 0.02 = 0.2 leaves 0.8 of the velocity. The
    // angular product is 2, more than the whole, so the spin must end at exactly zero and not turn
    // round.
    body.drag = 10.0f;
    body.angularDrag = 100.0f;
    Step();
    EXPECT_THAT(body.Velocity(), IsNear(Vec3(1.5f, 1.0f, 3.0f) * 0.8f, 1e-4f));
    EXPECT_EQ(body.AngularVelocity(), math::Zero);
}

TEST_F(PhysicsTest, FramesSeeEvenMotionAndStepsSeeTheTruth) {
    // Looks from inside a step, where the transform must show the body's real place and not the
    // smoothed one that frames see.
    struct Probe final : Component {
        void OnPhysicsStep() override {
            error = std::max(error,
                             glm::distance(GetTransform().Position(), Object().GetComponent<RigidBody>()->Position()));
        }
        float error = 0.0f;
    };
    RigidBody& body = Floating({}, {0.0f, 0.0f, 144.0f});
    const auto& probe = body.Object().AddComponent<Probe>();
    // At 144 m/s and 144 frames a second an even motion is 1 m a frame. A step covers 2.88 m, so a
    // transform that showed the bare steps would stand still in some frames and leap in others.
    frameSeconds = 1.0 / 144.0;
    RunFrames(5);
    for (int frame = 0; frame < 20; ++frame) {
        const float before = body.GetTransform().Position().z;
        RunFrames();
        EXPECT_NEAR(body.GetTransform().Position().z - before, 1.0f, 1e-3f);
    }
    EXPECT_EQ(probe.error, 0.0f);

    body.GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
    // Six frames are about 0.042 s, enough for two steps, so the new place has to hold through
    // steps and not just until the next one.
    RunFrames(6);
    EXPECT_EQ(body.Position().x, 50.0f) << "setting the transform teleports";
    EXPECT_EQ(body.Velocity().z, 144.0f);
}

TEST_F(PhysicsTest, AFastBodyStopsAtAThinWallAndReportsTheWholeBlowOnce) {
    for (const bool mesh : {false, true}) {
        RestartEngine();
        SceneObject& wall = mesh ? MeshFloor().Object() : Block({}, {80.0f, 0.02f, 80.0f}, "Floor").Object();
        const auto& atWall = wall.AddComponent<Witness>();
        // At 150 m/s the body covers 3 m a step, far more than the wall's 2 cm, so testing only
        // where it stands after each step would miss the wall.
        RigidBody& body = Floating({0.7f, 20.0f, 0.0f}, {0.0f, -150.0f, 0.0f});
        // The second box mirrors the first about x = 0. Both land together, so the blow does not
        // spin the body, and they must still count as one hit.
        body.Object().AddChild("Second", {-1.4f, 0.0f, 0.0f}).AddComponent<BoxCollider>();
        const auto& atBody = body.Object().AddComponent<Witness>();
        RunFor(0.3);

        EXPECT_NEAR(body.Position().y, 0.5f, 0.1f);
        EXPECT_THAT(atBody.calls, ElementsAre("hit Floor"));
        // The velocity is the other side's relative to one's own, here 0 - (-150). Stopping 10 kg
        // from 150 m/s takes an impulse of 1500, which must be reported whole and not split
        // between the boxes.
        EXPECT_THAT(atBody.relativeVelocity, IsNear(Vec3(0.0f, 150.0f, 0.0f), 0.01f));
        EXPECT_THAT(atBody.impulse, IsNear(Vec3(0.0f, 1500.0f, 0.0f), 15.0f));
        EXPECT_THAT(atBody.contact.normal, IsNear(math::Up, 0.01f));
        // Each side is told the normal that points towards itself, and the same blow with the
        // opposite sign.
        EXPECT_THAT(atWall.contact.normal, IsNear(math::Down, 0.01f));
        EXPECT_EQ(atWall.impulse, -atBody.impulse);

        body.SetVelocity(math::Up * 5.0f);
        RunFor(0.2);
        EXPECT_THAT(atBody.calls, ElementsAre("hit Floor", "part"));
    }
}

TEST_F(PhysicsTest, AFastBodyCatchesAGlidingKinematicOneAndIsCarriedAlong) {
    struct Glider final : Component {
        void OnPhysicsStep() override {
            auto& body = *Object().GetComponent<RigidBody>();
            // Inside a step the delta is the step's length, so this makes 15 m/s. The body's
            // velocity is never set, yet the contact has to use the speed that results from the
            // moves.
            body.MoveTo({body.Position() + math::Forward * (15.0f * Time::Delta())});
        }
    };
    RigidBody& ahead = Floating({0.0f, 0.0f, 20.0f});
    ahead.SetKinematic(true);
    ahead.Object().AddComponent<Glider>();
    RigidBody& chaser = Floating({}, {0.0f, 0.0f, 90.0f});
    const auto& witness = chaser.Object().AddComponent<Witness>();
    RunFor(0.6);
    // The gap of 19 m between the faces closes at 75 m/s in about a quarter of a second. The
    // kinematic body gives no way, so the chaser ends up at its 15 m/s.
    EXPECT_NEAR(witness.relativeVelocity.z, -75.0f, 0.1f);
    EXPECT_NEAR(chaser.Velocity().z, 15.0f, 0.5f);
    EXPECT_NEAR(ahead.Velocity().z, 15.0f, 0.01f);
}

TEST_F(PhysicsTest, LayersAndExclusionsLetThingsPass) {
    BoxCollider& floor = Floor();
    // Two ways to let things pass: the floor itself leaves out layer 4, and layers 3 and 0 are set
    // not to collide anywhere. Layer 5 has neither and shows that the floor still carries.
    floor.excludedLayers = Layers::Bit(4);
    Physics::SetLayersCollide(3, 0, false);
    std::vector<RigidBody*> crates;
    for (const int layer : {3, 4, 5}) {
        crates.push_back(&Crate({static_cast<float>(layer) * 3.0f, 0.5f, 0.0f}));
        crates.back()->Object().SetLayer(layer);
    }
    RunFor(1.0);
    // A free fall of 1 s is about 4.9 m, from 0.5 to roughly -4.4.
    EXPECT_LT(crates[0]->Position().y, -3.0f);
    EXPECT_LT(crates[1]->Position().y, -3.0f);
    EXPECT_GT(crates[2]->Position().y, 0.4f);
}

TEST_F(PhysicsTest, ATriggerCountsABodyOnceThroughSleepTeleportsAndSwitching) {
    BoxCollider& zone = Block({}, Vec3(6.0f));
    zone.SetTrigger(true);
    auto& witness = zone.Object().AddComponent<Witness>();
    RigidBody& body = Floating({0.0f, 0.0f, 20.0f});
    SceneObject& second = body.Object().AddChild("Second", {0.5f, 0.0f, 0.0f});
    second.AddComponent<SphereCollider>();
    // Does something, gives it a second to show, then returns the calls since the last time and
    // empties the list, so each line below sees only what its own action caused.
    const auto after = [&](const std::function<void()>& action) {
        action();
        RunFor(1.0);
        return std::exchange(witness.calls, {});
    };

    EXPECT_THAT(after([&] { body.Teleport({}); }), ElementsAre("enter"));
    EXPECT_TRUE(body.IsSleeping());
    // The sphere is still in the zone, so the body has not left it.
    EXPECT_THAT(after([&] { body.Object().GetComponent<BoxCollider>()->SetEnabled(false); }), ElementsAre());
    EXPECT_THAT(after([&] { zone.SetEnabled(false); }), ElementsAre("exit"));
    EXPECT_THAT(after([&] { zone.SetEnabled(true); }), ElementsAre("enter"));
    EXPECT_THAT(after([&] { zone.GetTransform().SetPosition({0.0f, 0.0f, 40.0f}); }), ElementsAre("exit"));
    // With the box switched off, the sphere is all that can touch the zone, which now spans z 37
    // to 43. At 9 m a step the body stands at 36 and then at 45, so the sphere is at neither place
    // inside, and the visit must be found from the path between them.
    EXPECT_THAT(after([&] { body.SetVelocity({0.0f, 0.0f, 450.0f}); }), ElementsAre("enter", "exit"))
        << "through it within one step";

    // The trigger's callback destroys the body, so it must not be used after this. The reference
    // turns empty instead, and no exit follows for a body that is gone.
    const Ref<RigidBody> doomed = body;
    witness.destroysVisitors = true;
    body.SetVelocity({});
    EXPECT_THAT(after([&] { body.Teleport({{0.0f, 0.0f, 40.0f}}); }), ElementsAre("enter"));
    EXPECT_FALSE(doomed);
}

TEST_F(PhysicsTest, RaysFindEveryShapeWhereItsTransformIsNow) {
    SceneObject& holder = At({});
    // The heights are those above each centre at double scale: the half metre of box, ball and
    // hull gives 1, the capsule's half height of 1 gives 2. The hull is turned over so that its
    // flat base is on top and its normal points up like the others'.
    const std::vector<std::pair<Collider*, float>> tops = {
        {&holder.AddChild("Box").AddComponent<BoxCollider>(), 1.0f},
        {&holder.AddChild("Ball", {3.0f, 0.0f, 0.0f}).AddComponent<SphereCollider>(), 1.0f},
        {&holder.AddChild("Pill", {6.0f, 0.0f, 0.0f}).AddComponent<CapsuleCollider>(), 2.0f},
        {&holder.AddChild("Hull", {9.0f, 0.0f, 0.0f}, math::Euler(180.0f, 0.0f, 0.0f)).AddComponent<HullCollider>(),
         1.0f}};
    holder.GetComponentInChildren<HullCollider>()->points = Pyramid();
    // The step lets physics take in the old places. The move and the scaling come after it and no
    // step follows, so queries have to look at the transforms and not at what the last step left
    // behind.
    Step();
    holder.GetTransform().SetPosition({500.0f, 0.0f, 500.0f});
    holder.GetTransform().SetLocalScale(Vec3(2.0f));

    for (const auto& [collider, top] : tops) {
        SCOPED_TRACE(collider->Name());
        const Vec3 middle = collider->GetTransform().Position();
        const std::optional<CastHit> hit = Physics::CastRay({middle + math::Up * 10.0f, math::Down}, math::Infinity);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, collider);
        EXPECT_NEAR(hit->distance, 10.0f - top, 2e-3f);
        EXPECT_THAT(hit->normal, IsNear(math::Up, 1e-3f));
        // A ray that starts inside a shape does not hit that shape.
        EXPECT_FALSE(Physics::CastRay({middle, math::Up}, 10.0f)) << "from inside";
        // The line ends 1 cm above the surface, so it must not be lengthened beyond its end.
        EXPECT_FALSE(Physics::CastLine(middle + math::Up * 10.0f, middle + math::Up * (top + 0.01f)));
        EXPECT_THAT(collider->ClosestPoint(middle + math::Up * 5.0f), IsNear(middle + math::Up * top, 2e-3f));
        // A point inside is its own closest point and is not pushed out to the surface.
        EXPECT_EQ(collider->ClosestPoint(middle), middle);
    }
}

TEST_F(PhysicsTest, QueriesHeedTheirFilter) {
    MeshFloor().Object().SetLayer(10);
    Block({0.0f, 6.0f, 0.0f}, math::One, "Zone").SetTrigger(true);
    const RigidBody& crate = Floating({0.0f, 3.0f, 0.0f});
    const Ray down{{0.0f, 10.0f, 0.0f}, math::Down};

    EXPECT_EQ(Physics::CastRay(down, 20.0f)->collider->Name(), "Crate");
    EXPECT_EQ(Physics::CastRay(down, 20.0f, {.triggers = true})->collider->Name(), "Zone");
    EXPECT_EQ(Physics::CastRay(down, 20.0f, {.layers = Layers::Bit(10)})->collider->Name(), "Floor");
    EXPECT_EQ(Physics::CastRay(down, 20.0f, {.ignoredBody = &crate})->collider->Name(), "Floor");
    std::array<CastHit, 2> buffer;
    // Zone, crate and floor all lie on the ray, but there is room for two. The nearest must be
    // kept, in order, so the last one is the crate.
    EXPECT_EQ(Physics::CastRayAll(down, 20.0f, buffer, {.triggers = true}).back().collider->Name(), "Crate");

    // The ball's centre is 0.1 beside the crate's edge, so it touches the edge with its centre
    // sqrt(0.4² - 0.1²) = 0.39 above the top at 3.5, after 10 - 3.89 = 6.11.
    EXPECT_NEAR(Physics::CastSphere({{0.6f, 10.0f, 0.0f}, math::Down}, 0.4f, 20.0f)->distance, 6.11f, 0.03f);
    // The box's long side runs along z, past the crate. Turned by 90 degrees it runs along x and
    // reaches it.
    EXPECT_FALSE(Physics::OverlapsBox({{1.5f, 3.0f, 0.0f}}, {0.2f, 0.2f, 2.0f}));
    EXPECT_TRUE(Physics::OverlapsBox(Pose::Facing({1.5f, 3.0f, 0.0f}, 90.0f), {0.2f, 0.2f, 2.0f}));
    // The lower centre less the radius is 0.05 above the floor here and 0.05 below it in the next
    // line.
    EXPECT_FALSE(Physics::OverlapsCapsule({5.0f, 0.35f, 0.0f}, {5.0f, 1.5f, 0.0f}, 0.3f));
    EXPECT_TRUE(Physics::OverlapsCapsule({5.0f, 0.25f, 0.0f}, {5.0f, 1.5f, 0.0f}, 0.3f));
}

TEST_F(PhysicsTest, AJointedPartRidesAlongSwingsWithinItsLimitAndFallsWhenCut) {
    RigidBody& carrier = Floating({0.0f, 10.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, 1000.0f);
    SceneObject& lid = carrier.Object().AddChild("Lid", {0.0f, 0.0f, 1.0f});
    lid.AddComponent<BoxCollider>();
    auto& part = lid.AddComponent<RigidBody>();
    auto& joint = lid.AddComponent<Joint>();
    // The joint sits on the lid's edge towards the carrier, half a metre behind its centre, so the
    // lid can swing like a flap once an axis is freed.
    joint.anchor = {0.0f, 0.0f, -0.5f};
    // The lid's weight hangs on the joint, but the carrier must not feel it: its velocity is
    // compared for equality.
    joint.movesConnectedBody = false;
    joint.Connect(&carrier);
    RunFor(1.0);
    EXPECT_THAT(lid.GetTransform().LocalPosition(), IsNear(Vec3(0.0f, 0.0f, 1.0f), 0.02f));
    EXPECT_EQ(carrier.Velocity(), Vec3(5.0f, 0.0f, 0.0f));

    // Only now may the lid turn about x. Its weight carries it to the upper limit and has to be
    // held there.
    joint.angular[0] = {JointFreedom::Motion::Limited, -10.0f, 40.0f};
    RunFor(2.0);
    EXPECT_NEAR(lid.GetTransform().EulerAngles().x, 40.0f, 2.0f);

    joint.DestroyNow();
    RunFor(1.0);
    // The hanging lid is still above 9.6, and a second of free fall takes it some 4.9 m lower.
    EXPECT_LT(part.Position().y, 6.0f);
}

TEST_F(PhysicsTest, ACharacterClimbsStepsAndSlopesButNotWalls) {
    struct Case {
        const char* what;
        Vec3 center, size;
        float pitch;
        bool passes;
    };
    for (const Case& obstacle :
         {Case{"kerb", {0, 0, 13}, {40, 0.5f, 20}, 0, true}, Case{"ledge", {0, 0, 13}, {40, 1.0f, 20}, 0, false},
          Case{"ramp", {0, -0.6f, 3}, {40, 1, 30}, -30, true}, Case{"cliff", {0, -1, 3}, {40, 1, 30}, -60, false}}) {
        SCOPED_TRACE(obstacle.what);
        RestartEngine();
        MeshFloor();
        Block(obstacle.center, obstacle.size).GetTransform().SetEulerAngles({obstacle.pitch, 0.0f, 0.0f});
        // A trigger in the way must not stop the walk, and has to report the character going in
        // and out once.
        Block({2.0f, 1.0f, 1.5f}, math::One).SetTrigger(true);
        auto& walker = At({0.0f, -0.1f, 0.0f}).AddComponent<CharacterCapsule>();
        const auto& witness = walker.Object().AddComponent<Witness>();
        for (int frame = 0; frame < 150; ++frame) {
            // Each frame asks for 0.05 m along x and z, 7.5 m in all. The downward part keeps it
            // on the ground when going up a slope or over an edge, which the next line checks in
            // every frame.
            walker.Move(Vec3(3.0f, -2.0f, 3.0f) / 60.0f);
            ASSERT_TRUE(walker.IsGrounded()) << frame;
            RunFrames();
        }
        const Vec3 end = walker.GetTransform().Position();
        // Something that stops it has its face across z, so only z and the height tell whether it
        // got up. The motion along x must go on either way.
        EXPECT_EQ(end.z > 5.0f, obstacle.passes) << end.z;
        EXPECT_EQ(end.y > 0.2f, obstacle.passes) << end.y;
        EXPECT_GT(end.x, 6.5f) << "it slides along what stops it";
        EXPECT_THAT(witness.calls, ElementsAre("enter", "exit"));

        walker.Move(math::Up * 0.1f);
        EXPECT_FALSE(walker.IsGrounded());
    }
}

TEST_F(PhysicsTest, WheelsShareTheWeightAndReportSlipWithItsSign) {
    Floor();
    RigidBody& cart = Crate({0.0f, 0.5f, 0.0f}, 1000.0f);
    cart.Object().GetComponent<BoxCollider>()->size = {1.6f, 0.4f, 4.0f};
    // The centre of mass is half a metre ahead of the middle of wheels that stand 2 m apart, so
    // the front pair carries 1.5 / 2 = 750 kg, 375 a wheel, and the rear pair 125 a wheel.
    cart.SetCenterOfMass({0.0f, -0.1f, 0.5f});
    for (const Vec3& place : {Vec3(-0.8f, 0, 1), Vec3(0.8f, 0, 1), Vec3(-0.8f, 0, -1), Vec3(0.8f, 0, -1)}) {
        cart.Object().AddChild("Wheel", place).AddComponent<CastWheel>();
    }
    // The order is that in which the wheels were added: 0 and 1 in front, 2 and 3 behind.
    const std::vector<CastWheel*> wheels = cart.Object().GetComponentsInChildren<CastWheel>();
    RunFor(3.0);
    EXPECT_NEAR(wheels[0]->GroundHit()->force, 375.0f * 9.81f, 10.0f);
    EXPECT_NEAR(wheels[3]->GroundHit()->force, 125.0f * 9.81f, 10.0f);
    EXPECT_NEAR(cart.Position().y, wheels[0]->radius + wheels[0]->RestTravel(), 1e-3f);
    EXPECT_NEAR(wheels[3]->Center().y, wheels[3]->radius, 1e-3f);

    cart.Teleport(cart.GetPose());
    cart.SetVelocity({15.0f, 0.0f, 10.0f});
    wheels[0]->brakeTorque = 1e5f;
    wheels[3]->motorTorque = 3000.0f;
    Step(2);
    // Sideways slip is 15 / 10, the speed across over the speed ahead. A wheel that rolls freely
    // has no forward slip, a locked one has (0 - 10) / 10 = -1, and one driven faster than the
    // ground has a positive one.
    EXPECT_NEAR(wheels[1]->GroundHit()->sidewaysSlip, 1.5f, 0.1f);
    EXPECT_NEAR(wheels[1]->GroundHit()->forwardSlip, 0.0f, 0.02f);
    EXPECT_NEAR(wheels[0]->GroundHit()->forwardSlip, -1.0f, 0.02f);
    EXPECT_GT(wheels[3]->GroundHit()->forwardSlip, 0.5f);
}

TEST_F(PhysicsTest, WheelsLiftTheirBodyUpARampButOnlyThumpOverTheFaceOfAKerb) {
    constexpr float RestHeight = 0.45f;
    struct Obstacle {
        float foot;   // m ahead of the cart's middle
        float length; // m of slope
        float height; // m at its top
        float top;    // m of level top beyond
        Vec2 peak;    // m that the cart's highest point lies between
        Vec2 rise;    // m/s that its fastest rise lies between
    };
    // At 25 m/s a step is half a metre long, so the ray under a wheel meets the kerb's face at a different place for
    // each foot; the cart only has to end up 10 cm higher. Up the ramp it has to rise at more than 4 m/s, or it
    // would scrape the slope.
    constexpr Vec2 KerbPeak{RestHeight + 0.08f, RestHeight + 0.15f};
    constexpr Vec2 KerbRise{0.0f, 1.0f};
    // The ramp's slope asks for 25 * 1.06 / 6 = 4.4 m/s, hence its range of 4 to 5. Its peak has
    // no upper bound, as the cart may fly on from the end.
    constexpr Obstacle Obstacles[]{
        {10.0f, 0.35f, 0.1f, 20.0f, KerbPeak, KerbRise},
        {10.1f, 0.35f, 0.1f, 20.0f, KerbPeak, KerbRise},
        {10.2f, 0.35f, 0.1f, 20.0f, KerbPeak, KerbRise},
        {10.3f, 0.35f, 0.1f, 20.0f, KerbPeak, KerbRise},
        {10.4f, 0.35f, 0.1f, 20.0f, KerbPeak, KerbRise},
        {10.0f, 6.0f, 1.06f, 0.0f, {RestHeight + 0.96f, math::Infinity}, {4.0f, 5.0f}},
    };
    Floor();
    for (const Obstacle& obstacle : Obstacles) {
        SCOPED_TRACE(fmt::format("{} m high, foot at {} m", obstacle.height, obstacle.foot));
        auto& solid = At({}, "Obstacle").AddComponent<HullCollider>();
        const float end = obstacle.foot + obstacle.length + obstacle.top;
        for (const float x : {-5.0f, 5.0f}) {
            // The ramp has no level top, so its last two points coincide on each side and the hull
            // is a wedge with an upright back.
            solid.points.insert(solid.points.end(), {{x, 0.0f, obstacle.foot},
                                                     {x, 0.0f, end},
                                                     {x, obstacle.height, obstacle.foot + obstacle.length},
                                                     {x, obstacle.height, end}});
        }
        RigidBody& cart = Crate({0.0f, RestHeight, 0.0f}, 1000.0f);
        cart.Object().GetComponent<BoxCollider>()->size = {1.6f, 0.4f, 2.4f}; // short, to clear the foot of the ramp
        for (const Vec3& place : {Vec3(-0.8f, 0, 1), Vec3(0.8f, 0, 1), Vec3(-0.8f, 0, -1), Vec3(0.8f, 0, -1)}) {
            cart.Object().AddChild("Wheel", place).AddComponent<CastWheel>();
        }
        const Witness& witness = cart.Object().AddComponent<Witness>();
        // The cart settles on its springs first, so that their first bounce does not count towards
        // the peak.
        RunFor(1.0);
        cart.SetVelocity({0.0f, 0.0f, 25.0f});

        float highest = 0.0f;
        float fastestRise = 0.0f;
        // Fifty steps take the cart about 25 m, which is past the kerb's face. On the ramp the
        // loop ends sooner, once the cart's middle has passed the end at 16 m.
        for (int step = 0; step < 50 && cart.Position().z < end; ++step) {
            Step();
            highest = std::max(highest, cart.Position().y);
            fastestRise = std::max(fastestRise, cart.Velocity().y);
        }
        // Only the wheels may meet the obstacle. A hit noted here would mean that the cart's own
        // box scraped it.
        EXPECT_THAT(witness.calls, testing::Not(testing::Contains("hit Obstacle")));
        EXPECT_THAT(highest, testing::AllOf(testing::Ge(obstacle.peak.x), testing::Le(obstacle.peak.y)));
        EXPECT_THAT(fastestRise, testing::AllOf(testing::Ge(obstacle.rise.x), testing::Le(obstacle.rise.y)));
        // The floor serves all rounds, so only the cart and the obstacle go, and they go at once,
        // before the next round builds in the same place.
        cart.Object().DestroyNow();
        solid.Object().DestroyNow();
    }
}

} // namespace
} // namespace tolvane
