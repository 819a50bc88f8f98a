/*
 * Checks that services are found by type while the scope that registered them lives, and that
 * components get theirs injected. CarScope registers a radio and a navigator, and TrailerScope
 * registers nothing, so what it serves comes from its parent. Passenger records what its injection
 * resolved. The tests create and destroy scopes in different orders and compare the pointers
 * returned and the errors logged.
 */
#include "foundation/scopes/InjectableComponentBase.h"
#include "foundation/scopes/LifetimeScopeWrapper.h"
#include "support/EngineTest.h"

namespace tolvane {

struct IRadio : IService {};
struct Radio : IRadio {};
struct Navigator {
    // This runs while the container is building the Navigator, so the locator is entered a second
    // time before the first lookup has returned.
    IRadio* radio = ServiceLocator::GetService<IRadio>();
};

struct CarScope : LifetimeScopeWrapper<CarScope> {
    void OnCreate() override {
        LifetimeScopeWrapper::OnCreate();
        // Makes the newest CarScope the one that Instance() returns, even while an older one is
        // alive.
        ForceSetInstance(this);
    }
    void Configure(Container& builder) override {
        // Both types lead to one object, so looking up IRadio and Radio gives equal pointers.
        // IService is not registered and is not found, although Radio derives from it.
        builder.Register<Radio, IRadio>();
        builder.Register<Navigator>();
    }
};

struct TrailerScope : LifetimeScopeWrapper<TrailerScope> {};

namespace {

using namespace ServiceLocator;
using ServiceLocatorTest = EngineTest;

template <class Service>
struct Passenger : InjectableComponentBase<CarScope> {
    void Inject(Container& container) override { service = &container.Resolve<Service>(); }

    Service* service = nullptr;
};

CarScope& AddCarScope() {
    return SceneObject::Create("Scope").AddComponent<CarScope>();
}

TEST_F(ServiceLocatorTest, FindsServicesOnlyWhileTheirScopeLives) {
    EXPECT_FALSE(TryGetService<IRadio>());
    const Ref<CarScope> scope = AddCarScope();
    EXPECT_EQ(GetService<Navigator>()->radio, GetService<Radio>()) << "a lookup from within a lookup";
    // The extra parentheses keep the macro from splitting its arguments at the comma between the
    // template arguments.
    EXPECT_EQ((TryGetServiceFromScope<IRadio, CarScope>()), GetService<Radio>());
    EXPECT_FALSE(TryGetService<IService>());
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    scope->DestroyNow();
    EXPECT_FALSE(GetService<IRadio>());
    EXPECT_FALSE((TryGetServiceFromScope<IRadio, CarScope>()));
    EXPECT_FALSE(GetScope<CarScope>());
    // The destroyed scope reads as null through its Ref. This one call logs the last two errors,
    // while the TryGet call above logs none.
    EXPECT_FALSE(GetServiceFromScope<Radio>(scope));
    EXPECT_THAT(log.Errors(),
                testing::ElementsAre("Service not found for tolvane::IRadio", "Scope not found: tolvane::CarScope",
                                     "lifeTimeScope is null", "Service not found for tolvane::Radio"));
}

TEST_F(ServiceLocatorTest, AReplacementAnswersAtOnceAndSurvivesTheOldScopesDestruction) {
    CarScope& old = AddCarScope();
    // Looked up before the second scope exists, so that an answer remembered from the old scope
    // would show as an equal pointer below.
    const IRadio* const oldRadio = GetService<IRadio>();
    CarScope& replacement = AddCarScope();
    const IRadio* const newRadio = GetService<IRadio>();
    EXPECT_NE(newRadio, oldRadio);

    // The old scope may take only its own entries with it, not those of its replacement.
    old.DestroyNow();
    EXPECT_EQ(TryGetService<IRadio>(), newRadio);
    EXPECT_EQ(GetScope<CarScope>(), &replacement);
    EXPECT_EQ(CarScope::Instance(), &replacement);
}

TEST_F(ServiceLocatorTest, AChildScopeServesItsParentsServicesUntilTheyEnd) {
    CarScope& car = AddCarScope();
    // The wait begins before there is a TrailerScope and must stay open until one is created.
    const Task<> ready = InjectHelper::WaitForScopeReady<TrailerScope>();
    RunFrames(2);
    EXPECT_FALSE(ready.IsDone());

    const Ref<TrailerScope> trailer = TrailerScope::CreateInstance(&car);
    Await(ready);
    EXPECT_EQ(car.Object().Find("_TrailerScope"), &trailer->Object());
    EXPECT_EQ((TryGetServiceFromScope<IRadio, TrailerScope>()), GetService<IRadio>());
    // The trailer's object is a child of the car's, and its radio belongs to the car's container,
    // so neither outlasts the car.
    car.DestroyNow();
    EXPECT_FALSE((TryGetServiceFromScope<IRadio, TrailerScope>()));
}

TEST_F(ServiceLocatorTest, InjectsComponentsThatComeBeforeOrAfterTheScope) {
    auto& early = SceneObject::Create("Early").AddComponent<Passenger<IRadio>>();
    // CarScope registers no int, so this injection would fail. A component destroyed while waiting
    // has to be dropped before the scope arrives.
    SceneObject::Create("Gone").AddComponent<Passenger<int>>().DestroyNow();
    AddCarScope();
    auto& late = SceneObject::Create("Late").AddComponent<Passenger<IRadio>>();
    ASSERT_TRUE(early.service);
    EXPECT_EQ(late.service, early.service);
}

TEST_F(ServiceLocatorTest, AFailedInjectionNamesItsObjectAndLeavesTheScopeUnlisted) {
    // This component is already waiting when the scope comes up. Its failure is logged with the
    // object's name, and the scope does not become available.
    SceneObject::Create("Stowaway").AddComponent<Passenger<int>>();
    AddCarScope();
    EXPECT_FALSE(TryGetScope<CarScope>());
    EXPECT_THAT(log.Exceptions(), testing::ElementsAre(testing::HasSubstr("Stowaway")));
    log.Clear();
}

} // namespace
} // namespace tolvane
