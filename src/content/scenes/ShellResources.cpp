/*
 * Registers functions that make the shell's resources, so that the shell can load them without
 * knowing the content. The remote-configuration service is registered only when an address is
 * given.
 */
#include "content/scenes/ShellResources.h"

#include "content/sounds/Sounds.h"
#include "engine/core/Assets.h"
#include "engine/render/RenderQuality.h"
#include "shell/audio/SFXLibrary.h"
#include "shell/loading/RendererShaders.h"
#include "shell/remoteconfig/VarnexConfig.h"
#include "shell/remoteconfig/VarnexFlagKeys.h"
#include "shell/remoteconfig/VarnexSDKConfig.h"
#include "shell/settings/RenderPipelineSettingsHolder.h"

namespace tolvane {
namespace {

std::shared_ptr<VarnexConfig> ReadFallbacks() {
    auto config = std::make_shared<VarnexConfig>();
    for (const std::string_view key : VarnexFlagKeys::All) {
        // Each key needs a text at config/<key>.json, so a key added to the list needs its file
        // too.
        config->fallbacks.push_back({std::string(key), std::string(Assets::Text(fmt::format("config/{}.json", key)))});
    }
    return config;
}

std::shared_ptr<SFXLibrary> MakeEffectLibrary() {
    auto library = std::make_shared<SFXLibrary>();
    for (const NamedEffect& effect : sounds::Effects()) {
        library->entries.push_back({effect.name, effect.clip, effect.volume});
    }
    return library;
}

} // namespace

void RegisterShellResources(std::string_view configUrl, std::string_view configEnvironment) {
    VarnexConfig::Register(ReadFallbacks);
    SFXLibrary::Register(MakeEffectLibrary);
    Resources::Register<RenderQuality>(RenderPipelineSettingsHolder::ResourcePath, RenderQuality::Current);
    Resources::Register<GraphicsStateCollection>(ShaderWarmup::ResourcePath,
                                                 [] { return std::make_shared<RendererShaders>(); });

    if (!configUrl.empty()) {
        VarnexSDKConfig service;
        // Cuts trailing slashes: "host/api//" becomes "host/api". For an address of slashes alone
        // nothing is found, and the wrap to 0 gives an empty one.
        service.prodBaseUrl = configUrl.substr(0, configUrl.find_last_not_of('/') + 1);
        service.prodEnvironmentId = configEnvironment;
        // The lambda holds its own copy, since the local is gone by the time it may run.
        VarnexSDKConfig::Register([service] { return std::make_shared<VarnexSDKConfig>(service); });
    }
}

} // namespace tolvane
