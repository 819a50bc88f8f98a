#pragma once

#include "engine/scene/Component.h"

namespace tolvane {

/// A marker without fields or behaviour.
class KinematicControllersUI final : public Component {};

} // namespace tolvane
