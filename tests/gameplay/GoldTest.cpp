/*
 * Checks a coin's whole life: a tagged car takes it, it pays, rests for its cooldown, and comes
 * back, also across restarts and clock changes. Most tests build a coin with AddCoin, push a box
 * through it with DriveThrough, and compare the SaveManager's balance and saved time before and
 * after. Restart begins a new session on the same save with a shifted clock, so coins have to be
 * added again after it. GoldJourney repeats the main path in the real city with a car driven by
 * key.
 */
#include "gameplay/gold/Gold.h"
#include "engine/canvas/Label.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Files.h"
#include "shell/ShellTest.h"
#include "shell/save/SaveManager.h"
#include "support/JourneyTest.h"
#include "ui/widgets/TimerTextWidget.h"

namespace tolvane {
namespace {

// Far enough from the origin that a parked car doesn't touch the coin there.
constexpr Vec3 Away{0.0f, 0.0f, 500.0f};

/// One coin at the origin and a box that drives through it.
class GoldTest : public ShellTest {
protected:
    GoldTest() { car = AddCar(); }

    // The author callback runs while the object is still inactive, so its changes to id, cooldown
    // or reward are in place before the coin is enabled and looks up its saved state.
    static Gold& AddCoin(const std::function<void(Gold&)>& author = {}) {
        SceneObject& object = SceneObject::Create("Gold", false);
        object.AddComponent<SphereCollider>().radius = 1.5f;
        Gold& gold = object.AddComponent<Gold>();
        gold.goldId = "Park/1";
        if (author) {
            author(gold);
        }
        object.SetActive(true);
        return gold;
    }

    static void AddCountdown(Gold& gold) {
        SceneObject& text = gold.Object().AddChild("Countdown");
        auto& timer = text.AddComponent<TimerTextWidget>();
        timer.textLabel = text.AddComponent<Label>();
        gold.timerWidget = timer;
    }

    // The collider and body sit on a child, as the tags of root and child can then differ. The
    // body is kinematic, so that neither gravity nor a collision moves it and the tests alone
    // decide where it is.
    static Ref<SceneObject> AddCar(std::string_view rootTag = "Vehicle", std::string_view bodyTag = {}) {
        SceneObject& root = SceneObject::Create("Car");
        root.SetTag(std::string(rootTag));
        root.GetTransform().SetPosition(Away);
        SceneObject& body = root.AddChild("Body");
        body.SetTag(std::string(bodyTag));
        body.AddComponent<RigidBody>().SetKinematic(true);
        body.AddComponent<BoxCollider>().size = {1.8f, 1.3f, 4.2f};
        return root;
    }

    // Moving the root carries the child body along. The frames at the origin give physics time to
    // report the overlap, and those after it let the car leave, so that a second call counts as a
    // new entry.
    void DriveThrough(const Ref<SceneObject>& through) {
        through->GetTransform().SetPosition(math::Zero);
        RunFrames(3);
        through->GetTransform().SetPosition(Away);
        RunFrames(3);
    }

    Ref<SceneObject> car;
};

class GoldComesBack : public GoldTest, public testing::WithParamInterface<bool> {};

TEST_P(GoldComesBack, ACarTakesTheCoinOnceAndItComesBackWhenItsTimeIsUp) {
    Gold& gold = AddCoin([](Gold& coin) {
        // The fraction is dropped, not rounded: 3.9 gives a coin that returns at takenAt + 3.
        coin.cooldownSeconds = 3.9f; // whole seconds count
        if (GetParam()) {
            AddCountdown(coin);
        }
    });
    int collected = 0;
    Gold::Collected.Add([&] { ++collected; });
    RunFrames();
    // Balances are compared with this starting value, so the test doesn't depend on what a new
    // save holds.
    const int before = SaveManager::Gold();

    DriveThrough(car);
    const std::int64_t takenAt = SaveManager::GetGoldCollectedTime("Park/1");
    EXPECT_EQ(SaveManager::Gold(), before + 1000);
    EXPECT_TRUE(gold.IsPassive());
    EXPECT_NEAR(static_cast<double>(takenAt), static_cast<double>(Time::UnixSeconds()), 1.0);
    EXPECT_EQ(gold.ReactivateUnixSeconds(), takenAt + 3);

    DriveThrough(car);
    EXPECT_EQ(SaveManager::Gold(), before + 1000) << "A passive coin pays nothing.";

    ASSERT_TRUE(RunUntil([&] { return !gold.IsPassive(); }, 5.0));
    // A time of -1 means that no cooldown is saved. The entry is removed when the coin comes back,
    // not merely left to expire.
    EXPECT_EQ(SaveManager::GetGoldCollectedTime("Park/1"), -1);
    DriveThrough(car);
    EXPECT_EQ(SaveManager::Gold(), before + 2000);
    EXPECT_EQ(collected, 2);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCountdown, GoldComesBack, testing::Bool());

TEST_F(GoldTest, ACoinThatNoCameraCanDrawSpinsOnceOneCan) {
    constexpr int Layer = 9;
    Camera& camera = SceneObject::Create("Camera").AddComponent<Camera>();
    camera.layerDistances[Layer] = 200.0f;
    const auto spinner = [&](Vec3 position) -> Transform& {
        // Without an id the two coins share no saved cooldown, and no car comes near them here.
        Gold& gold = AddCoin([](Gold& coin) { coin.goldId = {}; });
        gold.Object().SetLayerRecursively(Layer);
        gold.GetTransform().SetPosition(position);
        return gold.GetTransform();
    };
    // The camera stands at the origin with a reach of 200 for this layer: the coin at 50 is within
    // it, the one at 400 is not.
    Transform& near = spinner({0.0f, 0.0f, 50.0f});
    Transform& far = spinner({0.0f, 0.0f, 400.0f});
    RunFrames(30);
    EXPECT_GT(math::Angle(near.Rotation(), math::Identity), 30.0f);
    EXPECT_EQ(far.Rotation(), math::Identity) << "Out of the camera's reach it need not turn.";

    // From z = 220 the far coin is 180 ahead, and the near one is 170 behind, close enough but out
    // of view.
    camera.GetTransform().SetPosition({0.0f, 0.0f, 220.0f}); // the far one ahead in reach, the near one behind
    const Quat behind = near.Rotation();
    RunFrames(1);
    EXPECT_EQ(near.Rotation(), behind) << "Behind the camera it need not turn either.";

    // Turned to look along negative x, the camera has both coins 100 deep, one 175 to each side.
    // Their rotations can then be compared in the same frame. They match though one stood still
    // for longer, so the angle can't be a sum of the frames in which a coin was drawn.
    camera.GetTransform().SetPose({{100.0f, 0.0f, 225.0f}, math::Euler(0.0f, -90.0f, 0.0f)}); // both ahead in reach
    RunFrames(1);
    EXPECT_LT(math::Angle(far.Rotation(), near.Rotation()), 0.01f)
        << "In sight it stands as if it had turned all along.";
}

TEST_F(GoldTest, OnlyACarWhoseRootIsTaggedTakesIt) {
    const Gold& gold = AddCoin();
    const int before = SaveManager::Gold();
    // The tag is on the child that owns the collider, which is what touches the coin, but the
    // root's tag decides.
    DriveThrough(AddCar("Untagged", "Vehicle"));
    EXPECT_FALSE(gold.IsPassive());
    EXPECT_EQ(SaveManager::Gold(), before);
}

TEST_F(GoldTest, ACoinWithoutAnIdPaysAndSavesNoCooldown) {
    const Gold& gold = AddCoin([](Gold& coin) { coin.goldId.clear(); });
    const int before = SaveManager::Gold();
    DriveThrough(car);
    EXPECT_TRUE(gold.IsPassive());
    EXPECT_EQ(SaveManager::Gold(), before + 1000);
    // The coin still rests in this session, but with no id there is no key to save its time under.
    // The stored text is searched for the field name, as no entry could be looked up.
    EXPECT_THAT(Store().GetString("gold_cooldowns"), testing::Not(testing::HasSubstr("collectedUnixSeconds")));
}

TEST_F(GoldTest, ACooldownOutlastsARestartAndEndsOnTime) {
    AddCoin();
    RunFrames();
    DriveThrough(car);
    const std::int64_t takenAt = SaveManager::GetGoldCollectedTime("Park/1");

    // Ten of the default 1800 seconds' thirty minutes have passed, so twenty remain. The return
    // time is still counted from the original takenAt, so a restart doesn't lengthen the wait.
    Restart(10 * 60);
    const Gold& later = AddCoin();
    RunFrames();
    EXPECT_TRUE(later.IsPassive());
    EXPECT_EQ(later.ReactivateUnixSeconds(), takenAt + 1800);
    EXPECT_NEAR(static_cast<double>(later.ReactivateUnixSeconds() - Time::UnixSeconds()), 20.0 * 60.0, 2.0);

    // One minute past the cooldown. The coin starts out active and also clears its old entry from
    // the save.
    Restart(31 * 60);
    const Gold& back = AddCoin();
    RunFrames();
    EXPECT_FALSE(back.IsPassive());
    EXPECT_EQ(SaveManager::GetGoldCollectedTime("Park/1"), -1);
}

/// A coin taken while the device's clock ran a day fast, and the clock then put right: the coin waits out its own
/// cooldown from now, never the day between, and the save says so, so that a later start doesn't begin it anew.
TEST_F(GoldTest, ACoinTakenBeforeTheClockWasSetBackWaitsNoLongerThanItsCooldown) {
    constexpr double Day = 24.0 * 3600.0;
    Restart(Day);
    // The restart took the fixture's car with the old scene, so a new one is needed to drive.
    car = AddCar();
    AddCoin();
    RunFrames();
    DriveThrough(car);
    ASSERT_GE(SaveManager::GetGoldCollectedTime("Park/1"), 0);

    // Back on the true clock, the saved time lies a day ahead. Taken as it stands it would mean a
    // wait of a day and thirty minutes; the coin waits 1800 seconds instead.
    Restart();
    const Gold& restored = AddCoin();
    RunFrames();
    ASSERT_TRUE(restored.IsPassive());
    EXPECT_NEAR(static_cast<double>(restored.ReactivateUnixSeconds() - Time::UnixSeconds()), 1800.0, 2.0);

    // This shows that the corrected time was saved. Had the time a day ahead stayed in the save,
    // the wait would be cut to 1800 seconds again here, not the 1200 that are left.
    Restart(10 * 60);
    const Gold& later = AddCoin();
    RunFrames();
    EXPECT_NEAR(static_cast<double>(later.ReactivateUnixSeconds() - Time::UnixSeconds()), 20.0 * 60.0, 2.0);

    Restart(31 * 60);
    const Gold& back = AddCoin();
    RunFrames();
    EXPECT_FALSE(back.IsPassive());
}

TEST_F(GoldTest, ARestoredCoinShowsItsCountdownDimmed) {
    // Saved as taken a minute ago, so 1800 - 60 = 1740 seconds should show on the countdown.
    SaveManager::SetGoldCollected("Park/1", Time::UnixSeconds() - 60);
    auto material = Material::Lit(Color::Hex(0xFFC43A));
    material->SetColor("_Color", Color::White);
    Ref<MeshRenderer> renderer;
    const Gold& gold = AddCoin([&](Gold& coin) {
        AddCountdown(coin);
        renderer = coin.Object().AddChild("Coin").AddComponent<MeshRenderer>(std::make_shared<Mesh>(), material);
        coin.coinRenderers = {renderer};
    });
    RunFrames();
    ASSERT_TRUE(gold.IsPassive());
    // The dimmed look is on a material of the renderer's own. Changing the shared one would fade
    // other objects drawn with it.
    EXPECT_NE(renderer->SharedMaterial(), material);
    EXPECT_FLOAT_EQ(renderer->SharedMaterial()->GetColor("_Color")->a, 0.5f);
    EXPECT_TRUE(renderer->SharedMaterial()->IsTransparent());
    EXPECT_EQ(material->GetColor("_Color")->a, 1.0f) << "The shared material is left alone.";
    EXPECT_NEAR(gold.timerWidget->GetRemainingTime(), 1740, 2);
}

struct BonusCase {
    int reward;
    int multiplier;
    int bonus;
};

class GoldBonus : public GoldTest, public testing::WithParamInterface<BonusCase> {};

// The bonus is reward * (multiplier - 1), as the reward itself has already been paid: 1000 * (5 -
// 1) = 4000. A multiplier of 1 gives 0, and the request is still raised.
TEST_P(GoldBonus, TheOfferIsTheRewardTimesOneLessThanTheMultiplierHeldAtTheLimits) {
    Gold& gold = AddCoin([](Gold& coin) {
        coin.baseReward = GetParam().reward;
        coin.claimMultiplier = GetParam().multiplier;
    });
    std::optional<GoldClaimRequest> request;
    Gold::ClaimRequested.Add([&](const GoldClaimRequest& asked) { request = asked; });
    RunFrames();
    DriveThrough(car);

    ASSERT_TRUE(request);
    EXPECT_EQ(request->Bonus, GetParam().bonus);
    EXPECT_EQ(gold.ClaimBonus(), GetParam().bonus);
    EXPECT_EQ(request->Multiplier, GetParam().multiplier);
    EXPECT_FLOAT_EQ(request->PopupSeconds, 5.0f);
}

constexpr int Max = std::numeric_limits<int>::max();
constexpr int Min = std::numeric_limits<int>::min();
// The last three rows leave the range of int and must be held at its ends instead of wrapping.
// With Min as the multiplier even the subtraction of one would overflow, so the sum needs a wider
// type from its first step.
INSTANTIATE_TEST_SUITE_P(Rewards, GoldBonus,
                         testing::Values(BonusCase{1000, 5, 4000}, BonusCase{1000, 1, 0}, BonusCase{Max, 5, Max},
                                         BonusCase{1000, Min, Min}, BonusCase{-1000, Max, Min}));

TEST_F(GoldTest, TheClaimPaysItsBonusAndIsRaisedOnlyWhenHeard) {
    AddCoin();
    RunFrames();
    DriveThrough(car); // nobody listens: nothing is asked
    EXPECT_FALSE(Gold::ClaimRequested.HasListeners());

    const int before = SaveManager::Gold();
    // The claim is static and pays the amount it is given, so it needs no coin and no earlier
    // request.
    Gold::OnBonusClaimed(4000);
    EXPECT_EQ(SaveManager::Gold(), before + 4000);
    Restart();
    EXPECT_EQ(SaveManager::Gold(), before + 4000) << "The bonus is saved at once.";
}

/// The coin on Harbour Avenue, in the game as it is played.
class GoldJourney : public JourneyTest {
protected:
    static constexpr std::string_view FirstLight = "CityGold/CoinFirstLight";

    void EnterCity() {
        StartInCity();
        CloseRating(); // it asks on every visit, and would take the Enter key
    }

    // Returns whether the balance changed within four seconds of driving. The balance is read
    // after the car has settled, so a change means something on this short run has paid. The key
    // is released on both outcomes, or the car would drive on into the next step.
    bool DriveThroughFirstLight() {
        game->Place(Pose::Facing({7.6f, 0.0f, -183.0f}, 180.0f));
        game->Run(0.3);
        const int before = SaveManager::Gold();
        game->Key("w", true);
        const bool paid = game->RunUntil([&] { return SaveManager::Gold() != before; }, 4.0);
        game->Key("w", false);
        game->Run(0.5);
        return paid;
    }

    // Looks the coin up by its id, since the coins' objects share one name. Each EnterCity starts
    // a new game, so the pointer must be fetched again and not kept across it.
    const Gold* Coin() const {
        for (const SceneObject* object : game->Find("Gold")) {
            const Gold* gold = object->GetComponent<Gold>();
            if (gold && gold->goldId == FirstLight) {
                return gold;
            }
        }
        return nullptr;
    }
};

TEST_F(GoldJourney, TheCityHasItsCoinsAndOneTakenStaysAwayAcrossARestartUntilItsTimeIsUp) {
    EnterCity();
    EXPECT_GE(game->Find("Gold").size(), 40u);
    ASSERT_TRUE(DriveThroughFirstLight());
    EXPECT_FALSE(DriveThroughFirstLight()) << "It pays once.";
    EXPECT_GT(SaveManager::GetGoldCollectedTime(FirstLight), 0);
    EXPECT_THAT(files::ReadText(dataFolder.Path() / "analytics.jsonl"),
                testing::HasSubstr(R"("name":"gold_collected","parameters":{"amount":1000,"gold_index_id":1})"));

    // 29 and 31 minutes lie on either side of the thirty-minute cooldown, so the same drive first
    // pays nothing and then pays.
    options.clockShift = 29 * 60;
    EnterCity();
    ASSERT_TRUE(Coin());
    EXPECT_TRUE(Coin()->IsPassive());
    EXPECT_FALSE(DriveThroughFirstLight());

    options.clockShift = 31 * 60;
    EnterCity();
    EXPECT_FALSE(Coin()->IsPassive());
    EXPECT_TRUE(DriveThroughFirstLight());
}

} // namespace
} // namespace tolvane
