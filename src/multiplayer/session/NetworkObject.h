#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "services/rooms/RoomWire.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tolvane {

class MultiplayerRunner;
class RoomObject;
struct RoomRpc;

/// A scene object's presence in a room: the object's run of 32-bit words and its pose, written by the player who holds
/// its state authority and copied to everyone else. It sits on the root of a networked template; the behaviours on the
/// same object listen to its events. A template is spawned through `MultiplayerRunner::Spawn`, which runs the
/// before-spawn step on the copy, and every other player's runner copies the template with the same `templateKey`.
class NetworkObject final : public Component {
public:
    /// Names the template among the room's templates; the same on every peer, never 0.
    std::uint32_t templateKey = 0;
    AuthorityRule authorityRule = AuthorityRule::StayWithoutHolder;
    /// The number of words; never changes once spawned.
    int wordCount = 0;

    bool IsSpawned() const { return _room != nullptr; }
    /// 0 before the spawn and after the despawn.
    ObjectId Id() const;
    MultiplayerRunner* Runner() const { return _runner; }
    PlayerId LocalPlayer() const;
    bool HasStateAuthority() const;
    /// NoPlayer while nobody holds it, and before the spawn.
    PlayerId StateAuthority() const;
    /// The player who spawned it.
    PlayerId Spawner() const;
    void RequestStateAuthority();
    /// On the referee, from its holder: lets that player take the car's state authority with its next request. The
    /// room counts it only from its master client.
    void GrantStateAuthority(ObjectId car, PlayerId player);

    /// Before the spawn they are the initial words, which the before-spawn step writes; afterwards the room's.
    std::uint32_t Word(int index) const;
    /// Before the spawn, or with state authority; ignored otherwise.
    void SetWord(int index, std::uint32_t value);

    /// The latest pose received, or written with authority.
    Pose NetworkPose() const;
    /// With state authority; a teleport tells the others to jump.
    void WritePose(const Pose& pose, bool teleport = false);
    /// Changes whenever the holder teleports.
    std::uint32_t TeleportKey() const;
    /// The room tick of the latest state.
    std::uint32_t LastTick() const;
    /// Its holder's pose has arrived since this peer learned of it: there is motion to draw from.
    bool HasReceivedPose() const;

    /// With state authority: despawns it for everyone.
    void Despawn();
    /// To its state authority when `target` is NoPlayer, else (from the authority) to that player.
    void SendRpc(std::uint32_t key, PlayerId target, std::span<const std::uint8_t> payload);

    /// After the spawn, on every peer; the words are there.
    Event<> Spawned;
    /// Before the object goes, on every peer (also when the room ends).
    Event<> Despawned;
    /// Each network tick while this peer holds state authority: the time to write.
    Event<std::uint32_t> Ticked;
    /// In the rendered-frame pass, once for each word that changed.
    Event<int> WordChanged;
    Event<> StateAuthorityChanged;
    Event<const RoomRpc&> RpcReceived;

private:
    friend class MultiplayerRunner;

    MultiplayerRunner* _runner = nullptr;
    RoomObject* _room = nullptr;
    std::vector<std::uint32_t> _initialWords;
};

} // namespace tolvane
