#include "content/online/OnlineTemplates.h"

#include "content/GameLayers.h"
#include "content/characters/CharacterFigure.h"
#include "content/screens/PlayerNameplateLayout.h"
#include "engine/animation/Animator.h"
#include "engine/canvas/Sprite.h"
#include "engine/scene/ObjectTemplate.h"
#include "gameplay/minimap/MinimapMarker.h"
#include "multiplayer/seats/SessionArbiter.h"
#include "multiplayer/session/MultiplayerConfig.h"
#include "multiplayer/session/NetworkObject.h"
#include "multiplayer/sync/NetworkPlayerAvatar.h"
#include "multiplayer/sync/NetworkVehicle.h"
#include "multiplayer/sync/RemoteCharacterVisual.h"
#include "multiplayer/ui/PlayerNameplate.h"

namespace tolvane {
namespace {

NetworkObject& Networked(SceneObject& root, std::uint32_t key, AuthorityRule rule, int words) {
    NetworkObject& networked = root.AddComponent<NetworkObject>();
    networked.templateKey = key;
    networked.authorityRule = rule;
    networked.wordCount = words;
    return networked;
}

/// What other players see of someone on foot: the walker's figure with its animation, and the name over it. It has no
/// capsule and no controls of its own: the avatar it belongs to moves it.
void BuildRemoteCharacter(SceneObject& root) {
    root.SetLayer(GameLayers::Character);
    const CharacterFigure figure = BuildCharacterFigure(root, CharacterRole::Walker);
    auto& nameplate = root.AddComponent<PlayerNameplateBehaviour>();
    nameplate.nameplateTemplate = PlayerNameplateTemplate();
    nameplate.roofHeight = 1.7f; // 2.1 m above the feet with the clearance
    auto& visual = root.AddComponent<RemoteCharacterVisual>();
    visual.animator = figure.animator;
    visual.nameplate = Ref<PlayerNameplateBehaviour>(&nameplate);
}

} // namespace

void RegisterOnlineTemplates() {
    MultiplayerConfig::Register([] {
        auto config = std::make_shared<MultiplayerConfig>();
        config->vehicleTemplate = ObjectTemplate::Create("NetworkVehicle", [](SceneObject& root) {
            Networked(root, OnlineVehicleKey, AuthorityRule::StayWithoutHolder, NetworkVehicle::WordCount);
            NetworkVehicle& vehicle = root.AddComponent<NetworkVehicle>();
            // Other players' driven cars on the minimap, in a blue of their own beside the gold of the player's.
            SceneObject& marker = root.AddChild("MinimapMarker");
            marker.AddComponent<MinimapMarker>().Configure(Sprite::Icon("car"), {26.0f, 26.0f},
                                                           Color{0.35f, 0.75f, 1.0f, 1.0f}, true, true);
            marker.SetActive(false);
            vehicle.minimapMarker = Ref<MinimapMarker>(marker.GetComponent<MinimapMarker>());
        });
        config->playerAvatarTemplate = ObjectTemplate::Create("NetworkPlayer", [](SceneObject& root) {
            Networked(root, OnlineAvatarKey, AuthorityRule::DespawnWithHolder, NetworkPlayerAvatar::WordCount);
            root.AddComponent<NetworkPlayerAvatar>();
        });
        config->sessionArbiterTemplate = ObjectTemplate::Create("SessionArbiter", [](SceneObject& root) {
            Networked(root, OnlineArbiterKey, AuthorityRule::PassToMaster, 0);
            root.AddComponent<SessionArbiter>();
        });
        config->remoteCharacterTemplate = ObjectTemplate::Create("RemoteCharacter", BuildRemoteCharacter);
        return config;
    });
}

} // namespace tolvane
