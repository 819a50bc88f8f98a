/*
 * Checks the object pools, from a single pool up to the managers that find pools by id or by kind.
 * Copies of one Cone template are handed out and returned, and each Cone records its state at
 * every callback. Ref handles turn empty once their object is destroyed, which is how the cases
 * see what died. Destruction may take effect only with a frame, so many cases run one before
 * looking.
 */
#include "engine/scene/Scene.h"
#include "foundation/demos/ObjectPoolDemo.h"
#include "foundation/pools/ComponentPool.h"
#include "foundation/pools/IndependentPoolManager.h"
#include "support/EngineTest.h"

namespace tolvane {
namespace {

namespace ById = IndependentPoolManager;

// The story records whether the object was active and who its parent was at the moment of the
// callback, which fixes the order of the pool's steps.
struct Cone : Component, IPoolCallbacks {
    void OnGetFromPool() override { Note("get"); }
    void OnReturnToPool() override { Note("return"); }
    void Note(const char* what) {
        story += fmt::format("{} {} under {};", what, Object().IsActive() ? "on" : "off",
                             Object().Parent() ? Object().Parent()->Name() : "nothing");
    }

    std::string story;
};

class PoolsTest : public EngineTest {
protected:
    ObjectPoolLowLevel& MakePool(int initial, int max, PoolOptions options = PoolOptions::TriggerPoolCallbacks) {
        return SceneObject::Create("Pool").AddComponent<ObjectPoolLowLevel>().Initialize(initial, 0, max, options, cone,
                                                                                         7);
    }

    // The container must be registered before Initialize, which makes pools from it. Zombie asks
    // for 2 copies and gets its pool at once; Cyborg asks for 0 and waits for the first request.
    void AuthorKinds() {
        PoolContainer::Register([this] {
            auto container = std::make_shared<PoolContainer>();
            container->poolCategoryList = {{"EnemyPool", {{EnemyPool::Zombie, cone, 2}, {EnemyPool::Cyborg, cone, 0}}},
                                           {"ItemPool", {{ItemPool::ManaPotion, cone, 1}}}};
            container->ReCreatePoolObjectDictionary();
            return container;
        });
        PoolManager::Initialize();
    }

    std::shared_ptr<ObjectTemplate> cone =
        ObjectTemplate::Create("Cone", [](SceneObject& root) { root.AddComponent<Cone>(); });
};

TEST_F(PoolsTest, HandsOutOldestFirstAndTellsTheCopyAtTheRightMoments) {
    ObjectPoolLowLevel& pool = MakePool(0, 0);
    // Even with an initial size of 0 the pool holds one copy.
    EXPECT_EQ(pool.Size(), 1);
    SceneObject& road = SceneObject::Create("Road");
    road.GetTransform().SetPosition(math::Up);
    SceneObject& first = pool.Get(&road);
    SceneObject& second = pool.Get();
    EXPECT_EQ(first.GetTransform().Position(), math::Up);

    pool.Return(first);
    pool.Return(second);
    // On the way out the copy is placed under its new parent and told before it is switched on. On
    // the way back it is told while still active and in place.
    EXPECT_EQ(first.GetComponent<Cone>()->story, "get off under Road;return on under Road;");
    EXPECT_FALSE(first.IsActive());
    // The pool is a queue: the copy returned first leaves first.
    EXPECT_EQ(&pool.Get(), &first);
    EXPECT_EQ(MakePool(1, 0, PoolOptions::None).Get().GetComponent<Cone>()->story, "");
}

TEST_F(PoolsTest, TrimsTheLongestIdleButOnlyWhileEnabled) {
    ObjectPoolLowLevel& pool = MakePool(1, 2);
    const Ref<SceneObject> copies[] = {pool.Get(), pool.Get(), pool.Get(), pool.Get()};
    pool.SetEnabled(false);
    for (int i = 0; i < 3; ++i) {
        pool.Return(*copies[i]);
    }
    // While disabled the pool keeps more than its maximum of 2. Once it is enabled, the next
    // return brings it to 4 and the two that have idled longest are destroyed.
    EXPECT_EQ(pool.Size(), 3);
    pool.SetEnabled(true);
    pool.Return(*copies[3]);
    RunFrames();
    EXPECT_TRUE(!copies[0] && !copies[1] && copies[2] && copies[3]);
    EXPECT_EQ(log.Count("Max size reached. Destroying Cone"), 2);
}

TEST_F(PoolsTest, NeitherPoolHandsOutADeadCopyOrOneCopyTwice) {
    ObjectPoolLowLevel& pool = MakePool(2, 0);
    pool.Object().Children()[0]->DestroyNow();
    SceneObject& copy = pool.Get();
    EXPECT_FALSE(copy.IsDestroyed());
    pool.Return(copy);
    // Moving the idle copy away shows that the pool doesn't go by the parent to know what it
    // holds; a second return is still refused.
    copy.SetParent(nullptr);
    pool.Return(copy);
    EXPECT_TRUE(log.Contains("Cone is already in the pool"));
    EXPECT_NE(&pool.Get(), &pool.Get());

    SceneObject& shelf = SceneObject::Create("Shelf");
    ComponentPool<Cone> stack(cone, shelf);
    stack.Prewarm(2);
    // The stack would hand out the last child first. With that one dead, Pop must pass over it and
    // reach the other.
    shelf.Children()[1]->DestroyNow();
    Cone& popped = stack.Pop(math::Up, math::Identity);
    EXPECT_EQ(&popped.Object(), shelf.Children()[0]);
    EXPECT_TRUE(popped.Object().IsActive());
    EXPECT_EQ(popped.GetTransform().Position(), math::Up);
    Cone& other = stack.Pop({}, {});
    stack.Push(popped);
    stack.Push(popped);
    stack.Push(nullptr);
    // Only the other copy is still out: the repeated push and the null must not lower the count
    // further. The last Pop then finds the stack empty and makes a new copy.
    EXPECT_EQ(stack.LiveCount(), 1);
    EXPECT_EQ(&stack.Pop({}, {}), &popped);
    EXPECT_THAT(&stack.Pop({}, {}), testing::Not(testing::AnyOf(&popped, &other)));
}

TEST_F(PoolsTest, ADyingPoolDeregistersOnlyItself) {
    ById::RegisterObjectPool("Old", 7, cone);
    const Ref<SceneObject> held = ById::Get(7);
    ById::DeregisterObjectPool(7);
    // The old pool is still waiting for its destruction when the new one takes over its id, so its
    // clean-up must not remove the newcomer's entry. A further registration under a taken id
    // changes nothing.
    ById::RegisterObjectPool("New", 7, cone);
    ById::RegisterObjectPool("Ignored", 7, cone);
    RunFrames();
    EXPECT_FALSE(held);
    ASSERT_TRUE(ById::HasPool(7));
    EXPECT_EQ(ById::FindPool(7)->Name(), "New");

    const Ref<SceneObject> out = ById::Get(7);
    ById::PoolParent().DestroyNow();
    RunFrames();
    // Destroying the common parent removes the pools and the copies they handed out.
    EXPECT_FALSE(ById::HasPool(7) || out);
}

TEST_F(PoolsTest, RequestsByIdThatCannotBeMetLoseNothing) {
    ById::RegisterObjectPool("Cones", 1, cone);
    ById::RegisterObjectPool("Nothing", 2, nullptr);
    EXPECT_FALSE(ById::GetByComponent<ObjectPoolTestItem>(1));
    // The copy lacks the requested component, so the request fails, but the copy stays in the
    // pool.
    EXPECT_EQ(ById::FindPool(1)->Size(), 1);
    EXPECT_FALSE(ById::Get(2));

    const Ref<Cone> copy = ById::GetByComponent<Cone>(1);
    // Pool 2 has no template and can't take the copy, which therefore stays active and isn't
    // destroyed.
    ById::Return(copy->Object(), 2);
    EXPECT_TRUE(copy->Object().IsActive());
    ById::ClearAll();
    // The id is free again directly after ClearAll, before the old objects are gone.
    ById::RegisterObjectPool("Cones", 1, cone);
    RunFrames();
    EXPECT_FALSE(copy);
    EXPECT_TRUE(ById::Get(1));
}

TEST_F(PoolsTest, PoolsByKindAreMadeAtStartOrOnDemandAndClearedByCategory) {
    AuthorKinds();
    EXPECT_EQ(Scene::FindObject("EnemyPool_Zombie_1_Pool")->Children().size(), 2u);
    EXPECT_FALSE(PoolManager::FindPool(EnemyPool::Cyborg));
    const Ref<SceneObject> cyborg = PoolManager::Get(EnemyPool::Cyborg);
    ASSERT_TRUE(cyborg);
    // Vampire isn't in the authored list and the default kind names nothing, so both requests come
    // back empty.
    EXPECT_FALSE(PoolManager::Get(EnemyPool::Vampire));
    EXPECT_FALSE(PoolManager::Get({}));

    PoolManager::ClearCategory("EnemyPool");
    const Ref<SceneObject> potion = PoolManager::Get(ItemPool::ManaPotion);
    RunFrames();
    EXPECT_FALSE(cyborg);
    // The zombie pool was cleared with its category. A copy returned to a missing pool is
    // destroyed and logged, not left behind.
    PoolManager::Return(*potion, EnemyPool::Zombie);
    RunFrames();
    EXPECT_FALSE(potion);
    EXPECT_TRUE(log.Contains("Object pool not found for enum 'EnemyPool_Zombie_1'. Destroying Cone."));
}

TEST_F(PoolsTest, ASceneLoadMergesTwinPoolsAndLostOnesAreMadeAgain) {
    AuthorKinds();
    BasicObjectPool* const kept = PoolManager::FindPool(EnemyPool::Zombie);
    kept->Object().KeepAcrossScenes();
    // A second pool of the same kind is made on purpose, and both survive the load. The earlier
    // one stays and takes over the other's copies: 2 + 2 = 4.
    PoolManager::InitializeObjectPool(EnemyPool::Zombie)->Object().KeepAcrossScenes();
    Scene::Register("Next", [] { return std::vector<Scene::Step>(); });
    Scene::Load("Next");
    RunFrames();

    EXPECT_THAT(Scene::FindAll<BasicObjectPool>(), testing::ElementsAre(kept));
    EXPECT_EQ(PoolManager::FindPool(EnemyPool::Zombie), kept);
    EXPECT_EQ(kept->Size(), 4);
    // This pool wasn't kept across scenes, so the request has to make it anew.
    EXPECT_TRUE(PoolManager::Get(ItemPool::ManaPotion));
}

} // namespace
} // namespace tolvane
