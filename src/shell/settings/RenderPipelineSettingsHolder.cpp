/*
 * Loads the asset on the first request and keeps it alive, so that later callers get the same
 * object through a pointer they must not delete.
 */
#include "shell/settings/RenderPipelineSettingsHolder.h"

#include "engine/render/RenderQuality.h"
#include "engine/scene/Resources.h"

namespace tolvane::RenderPipelineSettingsHolder {
namespace {

GameStatic<std::shared_ptr<RenderQuality>> assetInstance;

} // namespace

RenderQuality* GetSettingsAsset() {
    if (!*assetInstance) {
        assetInstance = Resources::Load<RenderQuality>(ResourcePath);
    }
    return assetInstance->get();
}

void Initialize() {
    GetSettingsAsset();
}

} // namespace tolvane::RenderPipelineSettingsHolder
