/*
 * Checks the lifetime of singletons and of loaded resources. A component singleton belongs to the
 * first instance, a template singleton is made from a registered template when first asked for,
 * and a settings asset is loaded the same way and can be unloaded. ResourceObject is a holder that
 * loads by path and lets go when everything is unloaded. The tests hold results through Ref or
 * weak_ptr, which do not keep them alive, to see when they really go.
 */
#include "engine/scene/Scene.h"
#include "foundation/resources/ResourceObject.h"
#include "foundation/singletons/SingletonComponent.h"
#include "foundation/singletons/SingletonSettingsAsset.h"
#include "support/EngineTest.h"

namespace tolvane {

struct Referee : SingletonComponent<Referee> {
    // AddComponent passes the argument on, so the flag is set before the component begins its life
    // in the scene.
    explicit Referee(bool persistent = false) { isDontDestroyOnLoad = persistent; }
};
struct Marshal : SingletonResourcesTemplateComponent<Marshal> {};
struct RaceRules : SingletonSettingsAsset<RaceRules> {
    int laps = 3;
};

namespace {

using SingletonsTest = EngineTest;
using ResourceObjectTest = EngineTest;

TEST_F(SingletonsTest, ADuplicateIsRefusedAndNeverTakesOver) {
    Referee& first = SceneObject::Create("First").AddComponent<Referee>();
    // Destroying a refused duplicate must leave the first instance in place.
    SceneObject::Create("Second").AddComponent<Referee>().DestroyNow();
    const Ref<Referee> third = SceneObject::Create("Third").AddComponent<Referee>();
    EXPECT_EQ(Referee::Instance(), &first);
    EXPECT_EQ(log.Count("[SingletonComponent] Instance already set for type tolvane::Referee"), 2);

    first.Object().Destroy();
    RunFrames();
    // The third is still alive when the first has gone, yet it is not promoted, so no instance
    // exists.
    EXPECT_TRUE(third);
    EXPECT_FALSE(Referee::Exists());
}

TEST_F(SingletonsTest, APersistentOneOutlivesItsSceneAndItsReloadedTwin) {
    Scene::Register("Pits", [] {
        // The Referee sits on a child, so staying alive across a load has to work for an object
        // that is not at the root.
        return std::vector<Scene::Step>{
            [] { SceneObject::Create("Managers").AddChild("Referee").AddComponent<Referee>(true); }};
    });
    Scene::Load("Pits");
    const Ref<Referee> first = Referee::Instance();
    // Loading the scene again builds a second Referee. After the frames have run, only the first
    // is left.
    Scene::Load("Pits");
    RunFrames();
    EXPECT_THAT(Scene::FindAll<Referee>(), testing::ElementsAre(first.Get()));
    EXPECT_EQ(Referee::Instance(), first);
}

TEST_F(SingletonsTest, ATemplateSingletonIsMadeOnceAndOnlyOnTheMainThread) {
    EXPECT_FALSE(Marshal::Instance());
    Resources::RegisterTemplate("Marshal", [](SceneObject& root) {
        // The offset shows that the instance is placed at the origin, whatever position its
        // template has.
        root.GetTransform().SetLocalPosition(math::Up);
        root.AddComponent<Marshal>();
    });
    // The template is registered by now, so the null comes from asking on another thread. The
    // earlier failure on the main thread is not remembered either, since the next call succeeds.
    std::thread([] { EXPECT_FALSE(Marshal::Instance()); }).join();
    EXPECT_EQ(Marshal::Instance()->GetTransform().Position(), math::Zero);
    EXPECT_EQ(Scene::FindAll<Marshal>().size(), 1u);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(SingletonsTest, ASettingsAssetIsRetriedWhileMissingAndLoadedAfreshAfterUnloading) {
    EXPECT_FALSE(RaceRules::Instance());
    Resources::Register<RaceRules>("RaceRules", [] { return std::make_shared<RaceRules>(); });
    // Exists only reports and does not load. The load happens in Instance on the next line.
    EXPECT_FALSE(RaceRules::Exists());
    RaceRules::Instance()->laps = 9;
    EXPECT_EQ(RaceRules::Instance()->laps, 9);

    Await(SingletonSettingsAssetBase::UnloadAllWithReflection());
    EXPECT_FALSE(RaceRules::Exists());
    // The factory runs again and gives a new object with the default of 3 laps, so the 9 is gone.
    EXPECT_EQ(RaceRules::Instance()->laps, 3);
}

TEST_F(ResourceObjectTest, EverythingLoadedIsReleasedAtASceneSwitchAndLoadsAgain) {
    Resources::RegisterTemplate("Cars/Safety", [](SceneObject& root) { root.AddComponent<Referee>(); });
    Resources::Register<std::string>("Motto", [] { return std::make_shared<std::string>("Faster"); });
    const ResourceObject<Referee> car("", "Cars/Safety");
    const ResourceObject<std::string> motto("", "Motto");

    float progress = 0.0f;
    const Ref<Referee> original = Await(car.LoadAsync([&](float share) { progress = share; }));
    // Held weakly, so that the ResourceObject is what keeps the string alive and expired() shows
    // when it lets go.
    const std::weak_ptr<std::string> text = motto.Load();
    EXPECT_EQ(progress, 1.0f);
    // What is already loaded comes back as a finished task, with no frame needed in between.
    EXPECT_TRUE(car.LoadAsync().IsDone());

    ResourceObjectCleaner::UnloadAll();
    EXPECT_FALSE(car.IsLoaded() || motto.IsLoaded());
    EXPECT_TRUE(text.expired());
    // The string has gone at once, but the template's component is still there and a new load
    // finds the same one. It is destroyed once the awaited UnloadAsync is through.
    EXPECT_EQ(car.Load(), original) << "a template waits for the sweep";
    Await(car.UnloadAsync());
    EXPECT_FALSE(original);
}

TEST_F(ResourceObjectTest, AFailedLoadSaysWhyAndALoadSurvivesItsHolder) {
    Resources::RegisterTemplate("Empty", [](SceneObject&) {});
    EXPECT_FALSE(ResourceObject<Referee>().Load());
    EXPECT_FALSE(Await(ResourceObject<Referee>().LoadAsync()));
    // The ResourceObject is a temporary that dies at the end of this statement, so the task must
    // carry what it needs by itself. The load then fails because the template has no Referee.
    const Task<Ref<Referee>> orphan = ResourceObject<Referee>("", "Empty").LoadAsync();
    EXPECT_FALSE(Await(orphan));
    EXPECT_THAT(log.Errors(), testing::ElementsAre("[ResourceObject] Cannot Load: no resource assigned.",
                                                   "[ResourceObject] Cannot LoadAsync: no resource assigned.",
                                                   testing::StartsWith("[ResourceObject] Failed to load 'Empty'.")));
}

} // namespace
} // namespace tolvane
