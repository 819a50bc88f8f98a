/*
 * Checks that the container builds instances on demand, shares them and disposes of them in a
 * workable order. The sample types write to one shared diary text as they are built and disposed,
 * so a single string shows the whole sequence.
 */
#include "engine/core/Container.h"

#include <gmock/gmock.h>

namespace tolvane {
namespace {

struct Diary {
    std::shared_ptr<std::string> text = std::make_shared<std::string>();
};

struct IPump {
    virtual ~IPump() = default;
    int pressure = 3;
};

struct IGauge {
    virtual ~IGauge() = default;
};

// IPump is the second base, so its address may differ from the Pump's. Resolving by interface
// needs a proper conversion, which reading the pressure through it checks.
struct Pump : IGauge, IPump {
    explicit Pump(Container& container) : diary(container.Resolve<Diary>()) { *diary.text += "+pump"; }
    void Dispose() { *diary.text += "-pump"; }

    Diary& diary;
};

struct Motor {
    explicit Motor(Container& container) : diary(container.Resolve<Diary>()) { container.Resolve<IPump>(); }
    void Dispose() { *diary.text += "-motor"; }

    Diary& diary;
};

TEST(Container, MakesOneInstanceOnDemandAndEndsDependentsFirst) {
    Container container;
    container.Register<Motor>();
    container.Register<Pump, IPump>();
    container.Register<Diary>();
    // A copy of the shared pointer keeps the text readable after the container has been disposed.
    const auto diary = container.Resolve<Diary>().text;
    EXPECT_EQ(*diary, "");

    container.Resolve<Motor>();
    EXPECT_EQ(container.TryResolve<IPump>(), container.TryResolve<Pump>());
    EXPECT_EQ(container.Resolve<IPump>().pressure, 3);
    EXPECT_EQ(container.TryResolve<IGauge>(), nullptr);

    container.Dispose();
    // Motor resolves the pump in its constructor, so the pump is finished first and must be
    // disposed last.
    EXPECT_EQ(*diary, "+pump-motor-pump");
    EXPECT_EQ(container.TryResolve<Pump>(), nullptr);
}

TEST(Container, RecoversFromAFailedConstructionAndRefusesCycles) {
    const auto parent = std::make_shared<Container>();
    Container container(parent);
    container.Register<Pump>();
    // Pump is registered but its Diary is not, so even TryResolve throws. The failed attempt must
    // leave the registration usable for the next one.
    EXPECT_THROW(container.TryResolve<Pump>(), std::runtime_error);
    parent->Register<Diary>();
    EXPECT_EQ(&container.Resolve<Pump>().diary, parent->TryResolve<Diary>());

    container.Register<int>([](Container& c) { return std::make_shared<int>(c.Resolve<int>()); });
    EXPECT_THAT([&] { container.Resolve<int>(); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("depends on itself")));
}

} // namespace
} // namespace tolvane
