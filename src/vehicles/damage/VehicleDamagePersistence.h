#pragma once

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/storage/WriteRetry.h"
#include "vehicles/behaviours/VehicleID.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <semaphore>
#include <span>
#include <string>
#include <vector>

namespace tolvane {

class Component;
class SceneObject;
class Vexo_CarControllerV4;
class Vexo_Damage;
class VertexDamagePainter;

/// Keeps one car's paint damage and dents from one launch to the next, in `vdmg_<car id>.bytes` in the data folder.
///
/// Layout (little-endian, version 1): "KWM1", version, flags (bit 0: the car has damage), two zero bytes; int32 P and P
/// painter sections {uint32 key hash, int32 N, N bytes of damage}; int32 M and M mesh sections {uint32 path hash,
/// int32 vertex count, int32 K, K deltas of {int32 index, float x, y, z}}, each delta being a dented vertex less its
/// original, in the mesh's frame.
///
/// A save follows a collision by a second and is written by the disk writer, behind a gate with one permit; pause, quit
/// and disabling hand it over at once, waiting for a write in progress. Either the old file or the new one
/// is on the disk, however the process ends. A failed save is tried again at the pace of `WriteRetry`, and at once by a
/// flush. A load reads on a worker and applies on the main thread, one mesh a frame. Older per-painter files
/// (`dmg_<key>.bytes`) are read when a car has no file and are then moved into one.
///
/// Owned by the car's `VehicleDamageReceiver`, through a std::shared_ptr that its tasks and its worker share.
class VehicleDamagePersistence : public std::enable_shared_from_this<VehicleDamagePersistence> {
public:
    static constexpr std::uint32_t FileMagic = 0x314D574B; // "KWM1"
    static constexpr std::uint8_t FileVersion = 1;
    static constexpr int HeaderSize = 8;
    static constexpr std::uint8_t FlagAnyDamage = 1;
    static constexpr int SaveDebounceMs = 1000;
    static constexpr float MinDeltaSqrMagnitude = 1.0000001e-6f; // m², about a millimetre
    static constexpr int VexoDeltaStride = 16;
    static constexpr std::int64_t MaxSectionVertexCount = 4'000'000;

    /// A growing byte array that is reused for every save.
    class ByteBuffer {
    public:
        std::vector<std::uint8_t> Data = std::vector<std::uint8_t>(32768);
        std::size_t Length = 0;

        void Reset() { Length = 0; }
        void TruncateTo(std::size_t length) { Length = length; }
        void EnsureCapacity(std::size_t extra);
        void WriteInt32(std::int32_t value);
        void WriteUInt32(std::uint32_t value);
        void WriteSingle(float value);
        void WriteByte(std::uint8_t value);
        std::size_t ReserveBytes(std::size_t count);
        void PatchInt32(std::size_t position, std::int32_t value);
        std::span<const std::uint8_t> Bytes() const { return {Data.data(), Length}; }
    };

    /// Disabled, touching no file, for id None or without an owner.
    static std::shared_ptr<VehicleDamagePersistence> Create(VehicleID id, Component* owner,
                                                            std::vector<Ref<VertexDamagePainter>> painters,
                                                            Vexo_CarControllerV4* controller);
    ~VehicleDamagePersistence();

    /// A collision changed the car's damage: a save follows in a second.
    void NotifyDamaged();
    /// Hands a pending save to the disk writer now, after waiting for a write in progress. `DiskWriter::WaitForAll`
    /// waits for it to land.
    void FlushIfDirty();
    /// The car was repaired: its files go, a pending save is dropped, loads in flight give up.
    void OnRepaired();
    /// Reads the car's file and applies it; without one, the older files.
    Task<> LoadAndApplyAsync(CancellationToken cancellation);

    bool IsDirty() const { return _dirty; }

    /// Runs on the main thread just before each save that a collision started, so that what the car keeps beside
    /// this file (its engine's wear) reaches the disk with it and the two never disagree after a kill.
    void SetBeforeSave(std::function<void()> beforeSave) { _beforeSave = std::move(beforeSave); }

    /// For the garage, from a cache or the file's header.
    static bool HasPersistedDamage(VehicleID id);
    /// Deletes a car's files without a car.
    static void ClearPersistedDamage(VehicleID id);
    static void ClearStaticCache();

    static std::filesystem::path FilePathFor(VehicleID id);
    /// "dmg_" + the car's name + "_": the start of its older files.
    static std::string LegacyFilePrefix(VehicleID id);
    /// FNV-1a over the names and sibling indices from the mesh's object up to, not including, the root.
    static std::uint32_t HashTransformPath(const SceneObject* leaf, const SceneObject* root);

    static std::int32_t ReadInt32(std::span<const std::uint8_t> data, std::size_t& offset);
    static std::uint32_t ReadUInt32(std::span<const std::uint8_t> data, std::size_t& offset);
    static float ReadSingle(std::span<const std::uint8_t> data, std::size_t& offset);
    /// In 64 bits, so that no count from a file can wrap.
    static bool HasRemaining(std::span<const std::uint8_t> data, std::size_t offset, std::int64_t needed);

    /// An older file: int32 C and C floats; null when it is missing, unreadable or malformed.
    static std::optional<std::vector<float>> ReadLegacyFileOrNull(const std::filesystem::path& path);

    VehicleDamagePersistence(VehicleID id, Component* owner, std::vector<Ref<VertexDamagePainter>> painters,
                             Vexo_CarControllerV4* controller);

private:
    struct PainterSlot {
        std::vector<float> staging;
        bool include = false;
        std::uint32_t key = 0;
        std::int32_t count = 0;
    };
    struct MeshSlot {
        std::vector<Vec3> original; // the module's, copied once: the worker may outlive the car
        std::vector<Vec3> staging;
        bool include = false;
        std::uint32_t key = 0;
    };
    /// What one write reports back to the main thread.
    struct WriteOutcome {
        bool wrote = false;
        std::string error;
    };

    static Task<> SaveLoopAsync(std::shared_ptr<VehicleDamagePersistence> self);
    static Task<> WriteOnDiskAsync(std::shared_ptr<VehicleDamagePersistence> self);
    static Task<> LoadAsync(std::shared_ptr<VehicleDamagePersistence> self, CancellationToken token);
    static Task<> ApplyConsolidatedAsync(std::shared_ptr<VehicleDamagePersistence> self, std::vector<std::uint8_t> data,
                                         int generation, CancellationToken token);
    static Task<> LoadLegacyAsync(std::shared_ptr<VehicleDamagePersistence> self, int generation,
                                  CancellationToken token);

    void MarkDirty();
    void SnapshotAndStage();
    std::function<void()> _beforeSave;
    /// The disk writer's thread; touches only the staging, the buffer and the files.
    WriteOutcome SerializeAndWriteStaged();
    void AfterWrite(const WriteOutcome& outcome);
    bool TryCaptureVexo();
    Vexo_Damage* Module() const;
    VertexDamagePainter* FindPainter(std::uint32_t key, std::int32_t count) const;
    int FindVexoMesh(std::uint32_t key, std::int32_t count) const;
    void ApplyVexoDeltasToMesh(int mesh, std::span<const std::uint8_t> data, std::size_t offset, std::int32_t count);
    void DeleteStagedLegacyFiles();
    static void DeleteLegacyFilesFor(VehicleID id);
    static void DeleteFileSilent(const std::filesystem::path& path);
    static bool ReadHasDamageFromDisk(VehicleID id);
    static bool HasAnyLegacyDamage(VehicleID id);
    static void SetCache(VehicleID id, bool hasDamage);

    VehicleID _id = VehicleID::None;
    Ref<Component> _owner;
    std::vector<Ref<VertexDamagePainter>> _painters;
    Ref<Vexo_CarControllerV4> _controller;
    bool _disabled = false;

    std::filesystem::path _filePath;
    std::filesystem::path _tempPath;
    CancellationToken _lifetimeToken;
    std::binary_semaphore _ioGate{1};

    bool _dirty = false;
    bool _loopRunning = false;
    WriteRetry _retry; // main thread
    bool _loadInProgress = false;
    /// The load met a file that the disk would not give up: nothing is written over it until a repair.
    bool _fileUnreadable = false;
    int _repairGeneration = 0;

    std::vector<PainterSlot> _painterSlots;
    bool _vexoCaptured = false;
    std::vector<Ref<SceneObject>> _vexoObjects;
    std::vector<MeshSlot> _meshSlots;

    bool _stagedAnyDamage = false;
    std::vector<std::filesystem::path> _legacyFilesToDelete;
    std::vector<std::filesystem::path> _stagedLegacyFiles; // handed to the write that is staged
    ByteBuffer _writeBuffer;
};

} // namespace tolvane
