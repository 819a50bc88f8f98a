#pragma once

#include "engine/core/GameStatic.h"
#include "engine/core/Ref.h"

namespace tolvane {

/// The one implementation of an outside service, which the program installs before the first scene.
template <class Interface>
class Provider {
public:
    static void Install(std::shared_ptr<Interface> provider) { Slot() = std::move(provider); }

    /// Null when none is installed.
    static Interface* Find() { return Slot().get(); }
    /// Throws when none is installed.
    static Interface& Get() {
        if (!Slot()) {
            detail::ThrowMissing(typeid(Interface));
        }
        return *Slot();
    }

private:
    static std::shared_ptr<Interface>& Slot() {
        static GameStatic<std::shared_ptr<Interface>> installed;
        return *installed;
    }
};

} // namespace tolvane
