/*
 * Reads the action asset's text and passes it to the constructor that parses it.
 */
#include "vehicles/physics/Vexo_InputActions.h"

#include "engine/core/Assets.h"

namespace tolvane {

Vexo_InputActions::Vexo_InputActions() : Vexo_InputActions(Assets::Text("input/Vexo_InputActions.json")) {}

} // namespace tolvane
