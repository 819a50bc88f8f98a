#pragma once

namespace tolvane::AttributionIdObtainer {

/// Copies the attribution id into the user property "mmp_id" once both backends are up. Call it once, after the first
/// scene has loaded.
void Initialize();

} // namespace tolvane::AttributionIdObtainer
