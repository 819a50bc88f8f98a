/*
 * Runs a GoldSpawner on scenes built in code and checks where its coins stand, how they are
 * identified and how they are reused. AddSpawner makes an object with one child per marker name
 * and a spawner that waits; the test then calls SpawnAsync or SpawnAtMarker itself and counts the
 * Gold components found below the spawner. Cooldowns go through SaveManager, so a coin that should
 * start out resting has to be in the save before the spawning.
 */
#include "gameplay/gold/GoldSpawner.h"
#include "engine/async/Wait.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ObjectTemplate.h"
#include "shell/ShellTest.h"
#include "shell/save/SaveManager.h"

namespace tolvane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class GoldSpawnerTest : public ShellTest {
protected:
    static std::shared_ptr<ObjectTemplate> CoinTemplate() {
        return ObjectTemplate::Create("Gold", [](SceneObject& root) {
            root.AddComponent<SphereCollider>();
            root.AddComponent<Gold>();
        });
    }

    static GoldSpawner& AddSpawner(const std::vector<std::string>& markerNames,
                                   std::shared_ptr<ObjectTemplate> coin = CoinTemplate()) {
        // Created inactive, so that the template and spawnOnStart are set before the spawner is
        // first enabled. Otherwise it could place coins before the test asks for them.
        SceneObject& object = SceneObject::Create("Harbour", false);
        for (std::size_t i = 0; i < markerNames.size(); ++i) {
            object.AddChild(markerNames[i], {static_cast<float>(i) * 10.0f, 0.0f, 0.0f});
        }
        auto& spawner = object.AddComponent<GoldSpawner>();
        spawner.goldTemplate = std::move(coin);
        spawner.spawnOnStart = false;
        object.SetActive(true);
        return spawner;
    }

    static std::vector<Gold*> Coins(const GoldSpawner& spawner) {
        return spawner.Object().GetComponentsInChildren<Gold>();
    }
};

TEST_F(GoldSpawnerTest, PlacesFourCoinsAFrameAndOnlyOnce) {
    GoldSpawner& spawner = AddSpawner({"A", "B", "C", "D", "E", "F", "G", "H"});
    // Four coins already stand when the call returns, before a frame has run, and the other four
    // follow once frames run. The task is kept so that it can be awaited afterwards.
    const Task<> placing = spawner.SpawnAsync();
    EXPECT_EQ(Coins(spawner).size(), 4u);
    RunFrames();
    EXPECT_EQ(Coins(spawner).size(), 8u);
    Await(placing);
    EXPECT_EQ(spawner.GoldPointCount(), 8);

    Await(spawner.SpawnAsync());
    EXPECT_EQ(Coins(spawner).size(), 8u);

    // Markers count from zero and coin indices from one, so marker 4 gets index 5. The id joins
    // the object's name and the marker's.
    const Gold& fifth = *spawner.GoldAt(spawner.markers[4]);
    EXPECT_EQ(fifth.goldId, "Harbour/E");
    EXPECT_EQ(fifth.GoldIndex(), 5);
    EXPECT_EQ(fifth.GetTransform().Position(), spawner.markers[4]->Position());
    EXPECT_EQ(fifth.Object().Parent()->Name(), GoldSpawner::PoolContainerName);
}

TEST_F(GoldSpawnerTest, MarkersOfOneNameShareTheirCooldown) {
    // Both markers named Twin give the same id, so this one saved time puts two coins to rest.
    SaveManager::SetGoldCollected("Harbour/Twin", Time::UnixSeconds());
    GoldSpawner& spawner = AddSpawner({"Twin", "Other", "Twin"});
    Await(spawner.SpawnAsync());
    RunFrames();
    std::vector<bool> passive;
    for (const Ref<Transform>& marker : spawner.markers) {
        passive.push_back(spawner.GoldAt(marker)->IsPassive());
    }
    EXPECT_THAT(passive, ElementsAre(true, false, true));
}

TEST_F(GoldSpawnerTest, WithoutATemplateItSaysSoAndTriesAgainLater) {
    GoldSpawner& spawner = AddSpawner({"A", "B"}, nullptr);
    // The failed attempt must not count as the one placing, or the second call below would do
    // nothing.
    Await(spawner.SpawnAsync());
    EXPECT_THAT(log.Errors(), testing::Contains(HasSubstr("[GoldSpawner]")));
    EXPECT_TRUE(Coins(spawner).empty());
    log.Clear();

    spawner.goldTemplate = CoinTemplate();
    Await(spawner.SpawnAsync());
    EXPECT_EQ(Coins(spawner).size(), 2u);
}

TEST_F(GoldSpawnerTest, AMarkerHoldsOneCoinWhichGoesBackToThePool) {
    GoldSpawner& spawner = AddSpawner({"A", "B"});
    Await(spawner.SpawnAsync());
    const Ref<Transform> a = spawner.markers[0];
    EXPECT_FALSE(spawner.SpawnAtMarker(a, 0));
    EXPECT_FALSE(spawner.SpawnAtMarker(nullptr, 0));

    const Ref<Gold> first = spawner.GoldAt(a);
    spawner.DespawnAtMarker(a);
    EXPECT_FALSE(first->Object().IsActive());
    const Ref<Gold> again = spawner.SpawnAtMarker(a, 0);
    EXPECT_EQ(again, first) << "The pool hands the same copy out again.";
    EXPECT_EQ(again->GoldIndex(), 1);
}

TEST_F(GoldSpawnerTest, TheLastEnabledIsActive) {
    GoldSpawner& first = AddSpawner({"A"});
    GoldSpawner& second = AddSpawner({"B"});
    EXPECT_EQ(GoldSpawner::Active(), &second);
    second.SetEnabled(false);
    // The first spawner is still enabled but isn't promoted; it has to be enabled anew to become
    // active.
    EXPECT_FALSE(GoldSpawner::Active());
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(GoldSpawner::Active(), &first);
}

} // namespace
} // namespace tolvane
