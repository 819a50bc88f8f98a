#include "engine/scene/System.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <vector>

namespace tolvane {
namespace {

struct Slot {
    std::unique_ptr<System> system;
    System** instance;
};

// Never destructed: without an engine to stop them, systems would outlive the statics they rely on.
std::vector<Slot>& Slots() {
    static auto* const slots = new std::vector<Slot>();
    return *slots;
}

} // namespace

void System::Add(std::unique_ptr<System> system, System*& instance) {
    instance = system.get();
    Slots().push_back({std::move(system), &instance});
}

void System::RunAll(Phase phase) {
    // By index, because one system may be the first to use another.
    for (std::size_t i = 0; i < Slots().size(); ++i) {
        System& system = *Slots()[i].system;
        try {
            system.Run(phase);
        } catch (...) {
            Log::Exception(TypeName(typeid(system)));
        }
    }
}

void System::DestroyAll() {
    while (!Slots().empty()) {
        const Slot slot = std::move(Slots().back());
        Slots().pop_back();
        *slot.instance = nullptr;
    }
}

} // namespace tolvane
