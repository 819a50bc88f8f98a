#pragma once

namespace tolvane {

/// Registers what `RuntimeUI` is built from: its settings and canvas, the toast, the message popup, the loading overlay
/// and the input blocker.
void RegisterRuntimeUi();

} // namespace tolvane
