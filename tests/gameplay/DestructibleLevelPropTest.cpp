/*
 * Knocks down props and checks the whole round: the hit, the flying pieces, the pay, the clearing
 * away and the return. Most tests send a box of a car through a prop with real physics; the one
 * about chains calls Destruct itself, so that it can set the time between hits exactly. The
 * fixture counts the micro goals' signal and the reported reward source apart from the gold, since
 * a knock-down can count without being paid.
 */
#include "gameplay/props/DestructibleLevelProp.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/goals/MicroGoalSignals.h"
#include "gameplay/rewards/RewardSourceReporter.h"
#include "shell/ShellTest.h"
#include "shell/save/SaveManager.h"

namespace tolvane {
namespace {

// Where the car waits, far from every prop, so that it touches none by chance.
constexpr Vec3 Away{0.0f, 0.0f, -400.0f};
constexpr int CarLayer = 11;

/// Props of three loose pieces, and a car that is a box without gravity, sent through them at a set speed.
class DestructibleLevelPropTest : public ShellTest {
protected:
    DestructibleLevelPropTest() {
        MicroGoalSignals::DestructibleWrecked.Add([this] { ++wrecked; });
        // Adds 1 for a report of this source and 0 for another.
        RewardSourceReporter::OnReported.Add(
            [this](RewardSource source) { reported += source == RewardSource::Destructible; });
    }

    static DestructibleLevelProp& AddProp(const Vec3& at) {
        // Built inactive and switched on last, so that the prop starts with its visuals and pieces
        // already assigned.
        SceneObject& root = SceneObject::Create("Cone", false);
        root.GetTransform().SetPosition(at);
        auto& trigger = root.AddComponent<BoxCollider>();
        trigger.center = {0.0f, 0.5f, 0.0f};
        SceneObject& intact = root.AddChild("Intact");
        SceneObject& destroyed = root.AddChild("Destroyed");
        auto& prop = root.AddComponent<DestructibleLevelProp>();
        for (int i = 0; i < 3; ++i) {
            SceneObject& piece = destroyed.AddChild(fmt::format("Piece{}", i), {0.0f, 0.3f + 0.3f * i, 0.0f});
            auto& box = piece.AddComponent<BoxCollider>();
            box.size = Vec3(0.25f);
            // Without this the car would also run into the pieces, and its loss of speed would no
            // longer be the prop's doing alone.
            box.excludedLayers = LayerMask{1} << CarLayer; // as the city's debris
            auto& body = piece.AddComponent<RigidBody>();
            body.useGravity = false;
            prop.destructedRigidbodies.emplace_back(body);
        }
        prop.baseVisual = intact;
        prop.destructedVisual = destroyed;
        root.SetActive(true);
        return prop;
    }

    static RigidBody& AddCar() {
        SceneObject& root = SceneObject::Create("Car");
        // The tag on the root is what makes this a car to the prop; another test changes it and
        // nothing is knocked down.
        root.SetTag("Vehicle");
        root.SetLayer(CarLayer);
        root.GetTransform().SetPosition(Away);
        root.AddComponent<BoxCollider>().size = {1.8f, 1.3f, 4.2f};
        auto& body = root.AddComponent<RigidBody>();
        body.useGravity = false;
        body.mass = 1200.0f;
        return body;
    }

    /// From 6 m short of the prop, along +z.
    void SendThrough(RigidBody& car, const DestructibleLevelProp& prop, float speed) {
        car.Teleport(Pose::Facing(prop.GetTransform().Position() + Vec3(0.0f, 0.6f, -6.0f), 0.0f));
        car.SetVelocity({0.0f, 0.0f, speed});
        // ASSERT leaves only this helper, which is why it returns void. At the slowest speed used,
        // 15 m/s, the 6 m take 0.4 seconds, well within the limit.
        ASSERT_TRUE(RunUntil([&] { return prop.IsDestructed(); }, 2.0));
    }

    int wrecked = 0;
    int reported = 0;
};

TEST_F(DestructibleLevelPropTest, ACarKnocksItDownLosingATenthOfItsSpeedAndThrowsThePiecesAhead) {
    DestructibleLevelProp& prop = AddProp(math::Zero);
    RigidBody& car = AddCar();
    RunFrames(2);
    EXPECT_TRUE(prop.baseVisual->IsActive());
    EXPECT_FALSE(prop.destructedVisual->IsActive());
    const int before = SaveManager::Gold();

    SendThrough(car, prop, 25.0f);
    // A tenth of 25 m/s is lost, leaving 22.5.
    EXPECT_NEAR(car.Velocity().z, 22.5f, 0.3f);
    EXPECT_FALSE(prop.baseVisual->IsActive());
    EXPECT_TRUE(prop.destructedVisual->IsActive());
    RunFrames(2);
    for (const Ref<RigidBody>& piece : prop.destructedRigidbodies) {
        EXPECT_GT(piece->Velocity().z, 3.0f) << "thrown along the car's way";
        EXPECT_GT(piece->Velocity().y, 0.5f) << "and up";
        // 0.8 of 25 is 20; the rest is tolerance.
        EXPECT_LE(glm::length(piece->Velocity()), 20.1f) << "at most 0.8 of the car's speed";
    }
    EXPECT_EQ(SaveManager::Gold(), before + 50);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(wrecked, 1) << "micro goals hear of it";
}

TEST_F(DestructibleLevelPropTest, OnlyACarWhoseRootIsTaggedKnocksItDown) {
    const DestructibleLevelProp& prop = AddProp(math::Zero);
    RigidBody& car = AddCar();
    car.Object().SetTag("Traffic");
    car.Teleport(Pose::Facing({0.0f, 0.6f, -6.0f}, 0.0f));
    car.SetVelocity({0.0f, 0.0f, 20.0f});
    // At 20 m/s the car covers 20 m, far past the prop, so it has surely gone through its place.
    RunFor(1.0);
    EXPECT_FALSE(prop.IsDestructed());
    EXPECT_EQ(wrecked, 0);
}

TEST_F(DestructibleLevelPropTest, TheDebrisGoesAfterTenSecondsAndThePropIsBackThirtySecondsLater) {
    DestructibleLevelProp& prop = AddProp(math::Zero);
    RigidBody& car = AddCar();
    SendThrough(car, prop, 15.0f);
    // Taken out of the way, or it could meet the prop again on its return.
    car.Teleport(Pose::Facing(Away, 0.0f));
    car.SetVelocity(math::Zero);

    // The checks stand on both sides of each limit, counted from the hit: the pieces are there at
    // 9.5 seconds and gone at 10.5, and the prop is still down at 39.5 and back at 40.5.
    RunFor(9.5);
    EXPECT_TRUE(prop.destructedRigidbodies.front()->Object().IsActive());
    RunFor(1.0);
    for (const Ref<RigidBody>& piece : prop.destructedRigidbodies) {
        EXPECT_FALSE(piece->Object().IsActive());
    }
    EXPECT_TRUE(prop.IsDestructed());
    RunFor(29.0);
    EXPECT_TRUE(prop.IsDestructed());
    RunFor(1.0);
    EXPECT_FALSE(prop.IsDestructed());
    EXPECT_TRUE(prop.baseVisual->IsActive());
    EXPECT_FALSE(prop.destructedVisual->IsActive());
    // The last piece has index 2 and was made at 0.3 + 0.3 * 2 = 0.9.
    EXPECT_NEAR(prop.destructedRigidbodies.back()->GetTransform().LocalPosition().y, 0.9f, 1e-5f) << "put back";

    SendThrough(car, prop, 15.0f);
    EXPECT_EQ(wrecked, 2) << "and can be knocked down again";
}

// Seven separate props are needed, because one that is down takes forty seconds to come back.
TEST_F(DestructibleLevelPropTest, AQuickChainPaysForItsFirstFivePropsUntilAPauseStartsANewOne) {
    std::vector<DestructibleLevelProp*> props;
    for (int i = 0; i < 7; ++i) {
        props.push_back(&AddProp({10.0f * i, 0.0f, 50.0f}));
    }
    RunFrames(2);
    const int before = SaveManager::Gold();
    for (int i = 0; i < 6; ++i) {
        props[i]->Destruct(props[i]->GetTransform().Position(), {0.0f, 0.0f, 10.0f});
        RunFor(1.0);
    }
    // Hits one second apart belong to one chain: five of them pay 50 each, and the sixth pays
    // nothing.
    EXPECT_EQ(SaveManager::Gold(), before + 250);
    EXPECT_EQ(wrecked, 6) << "every knock-down counts for the goals, paid or not";

    RunFor(2.0); // three seconds after the sixth
    // The pause has ended the chain, so this hit pays again and brings 250 to 300. It pays even
    // with a zero vector for the motion.
    props[6]->Destruct(props[6]->GetTransform().Position(), math::Zero);
    EXPECT_EQ(SaveManager::Gold(), before + 300);
}

} // namespace
} // namespace tolvane
