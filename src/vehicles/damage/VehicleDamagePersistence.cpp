/*
 * Keeps one car's dents and paint damage in a file and puts them back on the car at load.
 * NotifyDamaged marks the car dirty, a delayed loop copies the damage into staging slots, and a
 * disk writer job serializes them and replaces the file. `_ioGate` guards the staging: the side
 * that stages takes it and the writer job releases it. A load holds saves back until it ends, and
 * a repair raises a generation number that a running load checks. Older files, one per painter,
 * are read when the new one is missing and deleted after a successful write.
 */
#include "vehicles/damage/VehicleDamagePersistence.h"

#include "engine/async/Wait.h"
#include "engine/async/Workers.h"
#include "engine/core/GameStatic.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/DiskWriter.h"
#include "engine/storage/Files.h"
#include "vehicles/damage/VertexDamagePainter.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"
#include "vehicles/physics/Vexo_Damage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <system_error>

namespace tolvane {

namespace fs = std::filesystem;

namespace {

// Answers of HasPersistedDamage by car, shared by all instances. An entry turns true at the first
// hit, before any file exists, and false at a repair, so it can be ahead of the disk.
GameStatic<std::map<VehicleID, bool>> HasDamageCache;

// The hash made from these two numbers is stored in the files as the key of a mesh, so changing
// either one would leave saved dents without a match.
constexpr std::uint32_t FnvBasis = 0x811C9DC5u;
constexpr std::uint32_t FnvPrime = 16777619u;

fs::path PersistentFolder() {
    return Engine::Current().DataPath();
}

/// The whole file, or nothing when it is missing or can't be read.
std::optional<std::vector<std::uint8_t>> ReadWhole(const fs::path& path) {
    try {
        return files::Read(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// The car's file, or why the disk would not give it up; neither when there is none.
struct ReadFile {
    std::optional<std::vector<std::uint8_t>> bytes;
    std::string refusal;
};

// Tells a missing file from one that can't be read, because LoadAsync treats them differently: the
// first leads to the older files, the second blocks saving.
ReadFile ReadCurrent(const fs::path& path) {
    try {
        return {.bytes = files::Read(path)};
    } catch (const std::system_error& error) {
        if (error.code() == std::errc::no_such_file_or_directory) {
            return {};
        }
        return {.refusal = error.what()};
    }
}

/// The older files of a car, by name.
std::vector<fs::path> LegacyFiles(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    std::error_code error;
    // The error_code overloads don't throw. A folder that can't be listed ends the loop, and the
    // files found up to then are returned.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The length test keeps prefix and suffix from overlapping; 6 is the length of ".bytes".
        if (name.starts_with(prefix) && name.ends_with(".bytes") && name.size() >= prefix.size() + 6) {
            found.push_back(it->path());
        }
    }
    return found;
}

bool AnyAboveZero(const std::vector<float>& values) {
    return std::ranges::any_of(values, [](float value) { return value > 0.0f; });
}

} // namespace

// Bytes

void VehicleDamagePersistence::ByteBuffer::EnsureCapacity(std::size_t extra) {
    // Doubles the storage until `extra` more bytes fit. With 16 bytes of storage, 14 used and 4
    // wanted, 18 is over 16, so it grows to 32. Only the first `Length` bytes are carried over;
    // starting from at least 1 keeps the doubling from sticking at zero.
    std::size_t capacity = std::max<std::size_t>(Data.size(), 1);
    while (Length + extra > capacity) {
        capacity *= 2;
    }
    if (capacity != Data.size()) {
        std::vector<std::uint8_t> grown(capacity);
        std::copy_n(Data.begin(), Length, grown.begin());
        Data = std::move(grown);
    }
}

// Lowest byte first on every platform, so 0x01020304 is stored as 04 03 02 01. ReadUInt32 puts it
// together in the same order.
void VehicleDamagePersistence::ByteBuffer::WriteUInt32(std::uint32_t value) {
    EnsureCapacity(4);
    for (int i = 0; i < 4; ++i) {
        Data[Length++] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void VehicleDamagePersistence::ByteBuffer::WriteInt32(std::int32_t value) {
    WriteUInt32(static_cast<std::uint32_t>(value));
}

void VehicleDamagePersistence::ByteBuffer::WriteSingle(float value) {
    WriteUInt32(std::bit_cast<std::uint32_t>(value));
}

void VehicleDamagePersistence::ByteBuffer::WriteByte(std::uint8_t value) {
    EnsureCapacity(1);
    Data[Length++] = value;
}

// Leaves a zeroed gap and returns its position. The writer uses it for counts it knows only after
// the entries are written, then fills it through PatchInt32.
std::size_t VehicleDamagePersistence::ByteBuffer::ReserveBytes(std::size_t count) {
    EnsureCapacity(count);
    const std::size_t start = Length;
    std::fill_n(Data.begin() + static_cast<std::ptrdiff_t>(start), count, std::uint8_t{0});
    Length += count;
    return start;
}

// Overwrites four bytes that are already in the buffer; `Length` stays as it is, so `position`
// must come from an earlier ReserveBytes.
void VehicleDamagePersistence::ByteBuffer::PatchInt32(std::size_t position, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        Data[position + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

// Moves `offset` past the value but checks no bounds. Callers make sure with HasRemaining or a
// size test that four bytes are left.
std::uint32_t VehicleDamagePersistence::ReadUInt32(std::span<const std::uint8_t> data, std::size_t& offset) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(data[offset + i]) << (8 * i);
    }
    offset += 4;
    return value;
}

std::int32_t VehicleDamagePersistence::ReadInt32(std::span<const std::uint8_t> data, std::size_t& offset) {
    return static_cast<std::int32_t>(ReadUInt32(data, offset));
}

float VehicleDamagePersistence::ReadSingle(std::span<const std::uint8_t> data, std::size_t& offset) {
    return std::bit_cast<float>(ReadUInt32(data, offset));
}

// Tells whether `needed` bytes are left from `offset` on. With 20 bytes and offset 16, 4 fits and
// 5 doesn't. A negative `needed` is refused, and `offset` is compared first because the unsigned
// subtraction would wrap if it lay past the end.
bool VehicleDamagePersistence::HasRemaining(std::span<const std::uint8_t> data, std::size_t offset,
                                            std::int64_t needed) {
    return needed >= 0 && offset <= data.size() &&
           static_cast<std::uint64_t>(needed) <= static_cast<std::uint64_t>(data.size() - offset);
}

// Names

fs::path VehicleDamagePersistence::FilePathFor(VehicleID id) {
    return PersistentFolder() / ("vdmg_" + ToString(id) + ".bytes");
}

// The closing underscore keeps a car whose id text begins with another's id text from matching
// that other car's files.
std::string VehicleDamagePersistence::LegacyFilePrefix(VehicleID id) {
    return "dmg_" + ToString(id) + "_";
}

// Builds a key that stays the same between runs from the names and sibling positions on the way
// from `leaf` up to, but not including, `root`. The sibling index separates parts with equal
// names. Renaming, moving or reordering a part changes its key, and its saved dents then find no
// mesh. A null `leaf` gives 0.
std::uint32_t VehicleDamagePersistence::HashTransformPath(const SceneObject* leaf, const SceneObject* root) {
    if (!leaf) {
        return 0;
    }
    std::uint32_t hash = FnvBasis;
    for (const SceneObject* node = leaf; node && node != root; node = node->Parent()) {
        for (const char16_t unit : strings::ToUtf16(node->Name())) {
            hash = (hash ^ unit) * FnvPrime;
        }
        hash = (hash ^ static_cast<std::uint32_t>(node->SiblingIndex())) * FnvPrime;
    }
    return hash;
}

// Life

std::shared_ptr<VehicleDamagePersistence>
VehicleDamagePersistence::Create(VehicleID id, Component* owner, std::vector<Ref<VertexDamagePainter>> painters,
                                 Vexo_CarControllerV4* controller) {
    return std::make_shared<VehicleDamagePersistence>(id, owner, std::move(painters), controller);
}

VehicleDamagePersistence::VehicleDamagePersistence(VehicleID id, Component* owner,
                                                   std::vector<Ref<VertexDamagePainter>> painters,
                                                   Vexo_CarControllerV4* controller)
    : _id(id), _owner(owner), _painters(std::move(painters)), _controller(controller) {
    // Without an id or an owner there is no file name or lifetime to work with. The object still
    // exists, but its saving, loading and repair calls return at once.
    _disabled = id == VehicleID::None || !owner;
    if (_disabled) {
        return;
    }
    _filePath = FilePathFor(id);
    _tempPath = _filePath;
    _tempPath += ".tmp";
    _lifetimeToken = owner->Lifetime();
    // Slot i belongs to painter i for the whole life of the object; SnapshotAndStage relies on the
    // equal sizes.
    _painterSlots.resize(_painters.size());
}

VehicleDamagePersistence::~VehicleDamagePersistence() = default;

void VehicleDamagePersistence::SetCache(VehicleID id, bool hasDamage) {
    (*HasDamageCache)[id] = hasDamage;
}

void VehicleDamagePersistence::ClearStaticCache() {
    HasDamageCache->clear();
}

// Saving

void VehicleDamagePersistence::NotifyDamaged() {
    // When the car is already dirty a save is pending, and its snapshot will include this hit too,
    // so repeated hits cost almost nothing.
    if (_disabled || _dirty) {
        return;
    }
    SetCache(_id, true);
    MarkDirty();
}

void VehicleDamagePersistence::MarkDirty() {
    _dirty = true;
    // One loop per car is enough: a running one sees the flag at its next check.
    if (!_loopRunning) {
        SaveLoopAsync(shared_from_this()).Forget();
    }
}

// Saves for as long as damage keeps coming, at most once per wait, and ends when nothing is dirty.
// `self` keeps the object alive between the waits.
Task<> VehicleDamagePersistence::SaveLoopAsync(std::shared_ptr<VehicleDamagePersistence> self) {
    self->_loopRunning = true;
    try {
        while (self->_dirty) {
            // While the disk refuses, the next try waits its turn: a full disk stays full for longer than a second.
            const double wait = std::max(SaveDebounceMs / 1000.0, self->_retry.SecondsUntilDue(Time::Real()));
            co_await DelayReal(static_cast<float>(wait), self->_lifetimeToken);
            // Things may have changed during the wait: a repair or flush may have cleared the
            // flag, or a load or an earlier write may still be running. The loop then waits
            // another round with the flag untouched. try_acquire comes last, so the gate isn't
            // taken when the other tests already fail.
            if (!self->_dirty || self->_loadInProgress || !self->_ioGate.try_acquire()) {
                continue;
            }
            // The file on disk is kept because it couldn't be read, so the new damage is dropped
            // from saving and the loop can end.
            if (self->_dirty && !self->_loadInProgress && self->_fileUnreadable) {
                self->_dirty = false;
                self->_ioGate.release();
            } else if (self->_dirty && !self->_loadInProgress) {
                // Cleared before the snapshot, so a hit that lands while the disk is busy sets it
                // again and gets a save of its own.
                self->_dirty = false;
                if (self->_beforeSave) {
                    self->_beforeSave();
                }
                self->SnapshotAndStage();
                // The writer lets go of the gate once it has written.
                WriteOnDiskAsync(self).Forget();
            } else {
                self->_ioGate.release();
            }
        }
    } catch (const OperationCancelled&) {
    }
    self->_loopRunning = false;
}

Task<> VehicleDamagePersistence::WriteOnDiskAsync(std::shared_ptr<VehicleDamagePersistence> self) {
    // On the disk writer, behind whatever was saved before it: the engine's wear that goes with these dents lands
    // first.
    const WriteOutcome outcome = co_await RunOnDiskWriter(
        [self] {
            WriteOutcome result = self->SerializeAndWriteStaged();
            // Released inside the job and not after the await, so a FlushIfDirty or OnRepaired
            // that is waiting gets the gate as soon as the write ends, without this coroutine
            // having to resume first.
            self->_ioGate.release();
            return result;
        },
        fmt::format("the damage of {}", ToString(self->_id)));
    self->AfterWrite(outcome);
}

// Saves pending damage without the loop's delay. It waits for a write in progress, then stages the
// newest state and hands it to the disk writer.
void VehicleDamagePersistence::FlushIfDirty() {
    if (_disabled) {
        return;
    }
    // A disk that hangs holds the write in progress: the newer damage then stays pending, and is said to be lost.
    if (!DiskWriter::WaitUntil([this] { return _ioGate.try_acquire(); })) {
        if (_dirty) {
            Log::Error("[VehicleDamagePersistence] The damage of {} since its last save is not saved: the disk has not "
                       "finished the save before it.",
                       ToString(_id));
        }
        return;
    }
    // On this path the gate stays taken, because the writer job gives it back. On the way out
    // below no job is started, so this method must release it itself.
    if (_dirty && !_loadInProgress && !_fileUnreadable) {
        _dirty = false;
        SnapshotAndStage();
        WriteOnDiskAsync(shared_from_this()).Forget();
        return;
    }
    // During a load the flag survives, and the damage is saved later. With an unreadable file it
    // is dropped, since no save will follow.
    _dirty = _dirty && !_fileUnreadable;
    _ioGate.release();
}

void VehicleDamagePersistence::AfterWrite(const WriteOutcome& outcome) {
    if (outcome.error.empty()) {
        // The job has already deleted the staged copies of these, so later saves needn't try
        // again.
        _legacyFilesToDelete.clear();
        if (const int refused = _retry.Succeeded(); refused > 0) {
            Log::Info("[VehicleDamagePersistence] Saved damage for {} after {} refused tries.", ToString(_id), refused);
        }
        return;
    }
    // `told` decides on the message: 1 logs the failure itself, a higher number logs how many came
    // together, and anything else stays quiet, so a disk that keeps refusing doesn't fill the log.
    if (const int told = _retry.Failed(Time::Real()); told == 1) {
        Log::Error("[VehicleDamagePersistence] Failed to save damage for {}: {}", ToString(_id), outcome.error);
    } else if (told > 1) {
        Log::Error("[VehicleDamagePersistence] Failed to save damage for {} {} more times: {}", ToString(_id), told,
                   outcome.error);
    }
    // The damage is still only in memory: a later pass tries again.
    if (!_disabled) {
        MarkDirty();
    }
}

Vexo_Damage* VehicleDamagePersistence::Module() const {
    return _controller ? &_controller->damage : nullptr;
}

// Copies the undamaged vertices and the key of each body mesh once; later calls return true at
// once. It gives false, to be tried again at the next save or load, while the module has no
// controller or its mesh lists differ in length.
bool VehicleDamagePersistence::TryCaptureVexo() {
    if (_vexoCaptured) {
        return true;
    }
    Vexo_Damage* module = Module();
    if (!module || !module->carController) {
        return false;
    }
    module->EnsureMeshData();
    const std::size_t count = module->meshFilters.size();
    if (count == 0 || module->originalMeshData.size() != count || module->damagedMeshData.size() != count ||
        module->meshEverDeformed.size() != count) {
        return false;
    }
    _meshSlots.assign(count, {});
    _vexoObjects.assign(count, {});
    const SceneObject* root = _owner ? &_owner->Object() : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of its own, so the writer job can compute deltas without touching the module's
        // live data.
        _meshSlots[i].original = module->originalMeshData[i].meshVerts;
        const SceneObject* object = module->meshFilters[i] ? &module->meshFilters[i]->Object() : nullptr;
        _vexoObjects[i] = const_cast<SceneObject*>(object);
        _meshSlots[i].key = HashTransformPath(object, root);
    }
    _vexoCaptured = true;
    return true;
}

// Copies the live damage into the slots. The caller must hold `_ioGate`, because the writer job
// reads these same slots until it releases the gate.
void VehicleDamagePersistence::SnapshotAndStage() {
    bool any = false;
    for (std::size_t i = 0; i < _painterSlots.size(); ++i) {
        PainterSlot& slot = _painterSlots[i];
        const VertexDamagePainter* painter = _painters[i].Get();
        // Reset first, so a painter that is gone or has no vertices isn't written with the staging
        // of an earlier save.
        slot.include = false;
        if (!painter || painter->VertexCount() == 0) {
            continue;
        }
        slot.include = painter->HasAnyDamage();
        slot.key = painter->KeyHash();
        slot.count = painter->VertexCount();
        slot.staging.resize(static_cast<std::size_t>(slot.count));
        painter->CopyDamageTo(slot.staging);
        any = any || slot.include;
    }
    if (TryCaptureVexo()) {
        const Vexo_Damage* module = Module();
        for (std::size_t i = 0; i < _meshSlots.size(); ++i) {
            MeshSlot& slot = _meshSlots[i];
            // Only meshes that were ever deformed are copied. The sizes must match because the
            // writer subtracts the two lists vertex by vertex.
            slot.include = module && i < module->meshEverDeformed.size() && module->meshEverDeformed[i] &&
                           i < module->damagedMeshData.size() &&
                           module->damagedMeshData[i].meshVerts.size() == slot.original.size();
            if (slot.include) {
                slot.staging = module->damagedMeshData[i].meshVerts;
                any = true;
            }
        }
    }
    _stagedAnyDamage = any;
    // Copied under the gate, so the writer job works on its own list while `_legacyFilesToDelete`
    // stays with this side.
    _stagedLegacyFiles = _legacyFilesToDelete;
}

// Turns the staged slots into the file and runs in the disk writer's job. The layout is an 8-byte
// header, the painter count and painters, then the mesh count and meshes. Exceptions become an
// error text in the outcome, so the job always gets to releasing the gate.
VehicleDamagePersistence::WriteOutcome VehicleDamagePersistence::SerializeAndWriteStaged() {
    try {
        const auto removeFiles = [&] {
            DeleteFileSilent(_filePath);
            DeleteFileSilent(_tempPath);
            DeleteStagedLegacyFiles();
            return WriteOutcome{};
        };
        // A car without damage has no file at all, so the old ones are deleted instead of an empty
        // one being written.
        if (!_stagedAnyDamage) {
            return removeFiles();
        }
        ByteBuffer& out = _writeBuffer;
        out.Reset();
        out.WriteUInt32(FileMagic);
        out.WriteByte(FileVersion);
        out.WriteByte(FlagAnyDamage);
        out.WriteByte(0);
        out.WriteByte(0);
        const std::size_t painterCountAt = out.ReserveBytes(4);
        std::int32_t painters = 0;
        for (const PainterSlot& slot : _painterSlots) {
            if (!slot.include) {
                continue;
            }
            out.WriteUInt32(slot.key);
            out.WriteInt32(slot.count);
            out.EnsureCapacity(slot.staging.size());
            for (const float damage : slot.staging) {
                // One byte per vertex, rounded to the nearest step: 0.5 gives 127.5 + 0.5 = 128,
                // and 1.0 gives 255.5, cut to 255. Clamping first keeps the result within a byte.
                out.WriteByte(static_cast<std::uint8_t>(std::clamp(damage, 0.0f, 1.0f) * 255.0f + 0.5f));
            }
            ++painters;
        }
        out.PatchInt32(painterCountAt, painters);

        const std::size_t meshCountAt = out.ReserveBytes(4);
        std::int32_t meshes = 0;
        for (const MeshSlot& slot : _meshSlots) {
            if (!slot.include) {
                continue;
            }
            const std::size_t start = out.Length;
            out.WriteUInt32(slot.key);
            out.WriteInt32(static_cast<std::int32_t>(slot.original.size()));
            const std::size_t deltaCountAt = out.ReserveBytes(4);
            std::int32_t deltas = 0;
            for (std::size_t v = 0; v < slot.original.size(); ++v) {
                const Vec3 delta = slot.staging[v] - slot.original[v];
                // Only vertices that really moved are stored, 16 bytes each: index, x, y and z.
                // Comparing squared lengths saves the root, and a delta with a NaN fails the test
                // and is left out.
                if (glm::dot(delta, delta) >= MinDeltaSqrMagnitude) {
                    out.WriteInt32(static_cast<std::int32_t>(v));
                    out.WriteSingle(delta.x);
                    out.WriteSingle(delta.y);
                    out.WriteSingle(delta.z);
                    ++deltas;
                }
            }
            // A mesh marked as deformed may have only tiny deltas. Its key, vertex count and delta
            // count are taken back out of the buffer, and it doesn't count.
            if (deltas == 0) {
                out.TruncateTo(start);
                continue;
            }
            out.PatchInt32(deltaCountAt, deltas);
            ++meshes;
        }
        out.PatchInt32(meshCountAt, meshes);

        // Staging saw damage, but none of it was large enough to store, so this ends like a car
        // without damage.
        if (painters == 0 && meshes == 0) {
            return removeFiles();
        }
        // A twin that is renamed over the file: a kill leaves the old file or the new one, never a part.
        files::Replace(_filePath, out.Bytes());
        // Must come after the replace: if that throws, the older files are still there as the only
        // saved copy.
        DeleteStagedLegacyFiles();
        return {.wrote = true};
    } catch (const std::exception& error) {
        return {.error = error.what()};
    }
}

// Repair and deletion

void VehicleDamagePersistence::OnRepaired() {
    if (_disabled) {
        return;
    }
    _dirty = false;
    _fileUnreadable = false; // the player has it go, whatever it held
    ++_repairGeneration;
    _legacyFilesToDelete.clear();
    SetCache(_id, false);
    std::vector<fs::path> files = LegacyFiles(PersistentFolder(), LegacyFilePrefix(_id));
    files.push_back(_filePath);
    files.push_back(_tempPath);
    // Holds the paths by value and not `this`, so it can also run later on the disk writer after
    // the car is gone.
    const auto removeFiles = [files = std::move(files)] {
        for (const fs::path& file : files) {
            DeleteFileSilent(file);
        }
    };
    // With the gate held no write of this car is under way, so none can bring the file back after
    // the deletion.
    if (DiskWriter::WaitUntil([this] { return _ioGate.try_acquire(); })) {
        removeFiles();
        _stagedLegacyFiles.clear(); // the writer's while it holds the gate
        _ioGate.release();
        return;
    }
    // A disk that hangs holds a save of the damage: the files go after it, or the repaired car would be dented again
    // at the next start.
    DiskWriter::Post(removeFiles, {}, fmt::format("the repair of {}", ToString(_id)));
}

void VehicleDamagePersistence::DeleteFileSilent(const fs::path& path) {
    if (path.empty()) {
        return;
    }
    std::error_code error;
    // remove returns false for a missing file as well as for a failure; only a real failure is
    // logged.
    if (!fs::remove(path, error) && error && error != std::errc::no_such_file_or_directory) {
        Log::Error("[VehicleDamagePersistence] Failed to delete " + path.string() + ": " + error.message());
    }
}

void VehicleDamagePersistence::DeleteLegacyFilesFor(VehicleID id) {
    for (const fs::path& path : LegacyFiles(PersistentFolder(), LegacyFilePrefix(id))) {
        DeleteFileSilent(path);
    }
}

void VehicleDamagePersistence::DeleteStagedLegacyFiles() {
    for (const fs::path& path : _stagedLegacyFiles) {
        DeleteFileSilent(path);
    }
    _stagedLegacyFiles.clear();
}

// Works from the id alone, with no instance needed. The names must match those the constructor
// builds, including the ".tmp" twin.
void VehicleDamagePersistence::ClearPersistedDamage(VehicleID id) {
    if (id == VehicleID::None) {
        return;
    }
    const fs::path path = FilePathFor(id);
    DeleteFileSilent(path);
    DeleteFileSilent(fs::path(path) += ".tmp");
    DeleteLegacyFilesFor(id);
    SetCache(id, false);
}

// The garage's question

bool VehicleDamagePersistence::HasPersistedDamage(VehicleID id) {
    if (id == VehicleID::None) {
        return false;
    }
    // The disk is asked once per car; after that the cache answers until ClearStaticCache empties
    // it.
    if (const auto cached = HasDamageCache->find(id); cached != HasDamageCache->end()) {
        return cached->second;
    }
    const bool answer = ReadHasDamageFromDisk(id);
    SetCache(id, answer);
    return answer;
}

bool VehicleDamagePersistence::ReadHasDamageFromDisk(VehicleID id) {
    const fs::path path = FilePathFor(id);
    std::error_code error;
    // The older files count only when the new one is surely missing. If the check itself fails,
    // the answer is no.
    if (!fs::exists(path, error)) {
        return !error && HasAnyLegacyDamage(id);
    }
    std::vector<std::uint8_t> header;
    try {
        // Six bytes are enough: four of magic, one of version and one of flags. The painters and
        // meshes needn't be read for a yes or no.
        header = files::Read(path, 6);
    } catch (const std::system_error&) {
        return false;
    }
    if (header.size() < 6) {
        return false;
    }
    std::size_t offset = 0;
    return ReadUInt32(header, offset) == FileMagic && header[4] == FileVersion && (header[5] & FlagAnyDamage) != 0;
}

bool VehicleDamagePersistence::HasAnyLegacyDamage(VehicleID id) {
    for (const fs::path& path : LegacyFiles(PersistentFolder(), LegacyFilePrefix(id))) {
        if (const auto values = ReadLegacyFileOrNull(path); values && AnyAboveZero(*values)) {
            return true;
        }
    }
    return false;
}

// An older file is an int32 count followed by that many floats, so 3 values take 4 + 12 = 16
// bytes. Bytes after them are ignored.
std::optional<std::vector<float>> VehicleDamagePersistence::ReadLegacyFileOrNull(const fs::path& path) {
    const auto data = ReadWhole(path);
    if (!data || data->size() < 4) {
        return std::nullopt;
    }
    std::size_t offset = 0;
    const std::int32_t count = ReadInt32(*data, offset);
    // Checked before the vector is made, so a broken count can't ask for huge memory. The product
    // is 64-bit because a count of 600,000,000 needs 2,400,000,000 bytes, more than an int32
    // holds.
    if (count <= 0 || !HasRemaining(*data, offset, std::int64_t{4} * count)) {
        return std::nullopt;
    }
    std::vector<float> values(static_cast<std::size_t>(count));
    for (float& value : values) {
        value = ReadSingle(*data, offset);
    }
    return values;
}

// Loading

Task<> VehicleDamagePersistence::LoadAndApplyAsync(CancellationToken cancellation) {
    if (_disabled) {
        co_return;
    }
    co_await LoadAsync(shared_from_this(), cancellation);
}

Task<> VehicleDamagePersistence::LoadAsync(std::shared_ptr<VehicleDamagePersistence> self, CancellationToken token) {
    // Holds back saves until the old damage is on the car; a save before that would replace the
    // file with this run's dents alone.
    self->_loadInProgress = true;
    const int generation = self->_repairGeneration;
    try {
        const fs::path path = self->_filePath;
        ReadFile file = co_await RunOnWorker([path] { return ReadCurrent(path); });
        // The owner may have gone away while the worker was reading, so this comes before anything
        // on the car is touched.
        token.ThrowIfCancelled();
        if (file.bytes) {
            co_await ApplyConsolidatedAsync(self, std::move(*file.bytes), generation, token);
        } else if (!file.refusal.empty()) {
            // It may hold every dent the car has: a save would put only this run's in its place.
            self->_fileUnreadable = true;
            Log::Error("[VehicleDamagePersistence] The damage of {} can't be read ({}); its file is left as it is, "
                       "and the car's new damage is not saved until the game starts again.",
                       ToString(self->_id), file.refusal);
        } else {
            co_await LoadLegacyAsync(self, generation, token);
        }
    } catch (const OperationCancelled&) {
    } catch (const std::exception& error) {
        Log::Error("[VehicleDamagePersistence] Failed to load damage for {}: {}", ToString(self->_id), error.what());
    }
    self->_loadInProgress = false;
}

// Both key and vertex count must match, so a mesh that was changed since the save doesn't get
// damage meant for other vertices. The first match wins.
VertexDamagePainter* VehicleDamagePersistence::FindPainter(std::uint32_t key, std::int32_t count) const {
    for (const Ref<VertexDamagePainter>& painter : _painters) {
        if (painter && painter->KeyHash() == key && painter->VertexCount() == count) {
            return painter.Get();
        }
    }
    return nullptr;
}

int VehicleDamagePersistence::FindVexoMesh(std::uint32_t key, std::int32_t count) const {
    for (std::size_t i = 0; i < _meshSlots.size(); ++i) {
        if (_meshSlots[i].key == key && std::ssize(_meshSlots[i].original) == count) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Reads what SerializeAndWriteStaged wrote, checking the remaining length before each part. A
// broken file ends the load at that point, and what was applied before it stays.
Task<> VehicleDamagePersistence::ApplyConsolidatedAsync(std::shared_ptr<VehicleDamagePersistence> self,
                                                        std::vector<std::uint8_t> bytes, int generation,
                                                        CancellationToken token) {
    const std::span<const std::uint8_t> data = bytes;
    std::size_t offset = 0;
    // 16 is the smallest possible file: 8 bytes of header and two counts of 4.
    if (data.size() < 16 || ReadUInt32(data, offset) != FileMagic || data[4] != FileVersion ||
        self->_repairGeneration != generation) {
        co_return;
    }
    const bool anyDamage = (data[5] & FlagAnyDamage) != 0;
    offset = HeaderSize;

    const std::int32_t painters = ReadInt32(data, offset);
    for (std::int32_t p = 0; p < painters; ++p) {
        if (!HasRemaining(data, offset, 8)) {
            co_return;
        }
        const std::uint32_t key = ReadUInt32(data, offset);
        const std::int32_t count = ReadInt32(data, offset);
        // The cast turns a negative count into a huge one, -1 into 4294967295, so one comparison
        // catches both ends.
        if (static_cast<std::uint32_t>(count) > MaxSectionVertexCount || !HasRemaining(data, offset, count)) {
            co_return;
        }
        if (VertexDamagePainter* painter = self->FindPainter(key, count)) {
            painter->ApplyLoadedDamage(data, offset);
            painter->FlushColors();
        }
        // Advances even when no painter matched, so damage of a part that is gone is skipped and
        // the next entry is read from its right place.
        offset += static_cast<std::size_t>(count);
    }

    if (!HasRemaining(data, offset, 4)) {
        co_return;
    }
    const std::int32_t meshes = ReadInt32(data, offset);
    const auto finish = [&] { SetCache(self->_id, anyDamage); };
    if (meshes <= 0 || self->_repairGeneration != generation || !self->_controller || !self->_controller->useDamage) {
        finish();
        co_return;
    }
    Vexo_Damage& module = self->_controller->damage;
    // TryCaptureVexo refuses a module without a controller, so it is set up here if the car hasn't
    // done so yet.
    if (!module.carController) {
        module.Initialize(*self->_controller);
    }
    module.EnsureMeshData();
    if (!self->TryCaptureVexo()) {
        finish();
        co_return;
    }
    for (std::int32_t m = 0; m < meshes; ++m) {
        if (!HasRemaining(data, offset, 12)) {
            finish();
            co_return;
        }
        const std::uint32_t key = ReadUInt32(data, offset);
        const std::int32_t count = ReadInt32(data, offset);
        const std::int32_t deltas = ReadInt32(data, offset);
        // Computed in 64 bits, since a large delta count from the file times the stride could
        // overflow an int32. The stride must equal the 16 bytes the writer spends on each delta.
        const std::int64_t length = std::int64_t{VexoDeltaStride} * deltas;
        if (static_cast<std::uint32_t>(count) > MaxSectionVertexCount || deltas < 0 ||
            !HasRemaining(data, offset, length)) {
            finish();
            co_return;
        }
        const int mesh = self->FindVexoMesh(key, count);
        // `_controller` is tested again for each mesh because a frame passes between them and the
        // car may be gone by then.
        if (mesh < 0 || !self->_controller) {
            offset += static_cast<std::size_t>(length);
            continue;
        }
        self->ApplyVexoDeltasToMesh(mesh, data, offset, deltas);
        offset += static_cast<std::size_t>(length);
        self->_controller->damage.repaired = false;
        // One mesh per frame spreads the cost of the uploads.
        co_await NextFrame(token);
        // Leaves without `finish`: the repair has already set the cache to false, and `finish`
        // would turn it back to true.
        if (self->_repairGeneration != generation) {
            co_return;
        }
    }
    finish();
}

// Adds the saved deltas to one mesh and uploads it. `offset` is a copy, so the caller moves its
// own past the entries.
void VehicleDamagePersistence::ApplyVexoDeltasToMesh(int mesh, std::span<const std::uint8_t> data, std::size_t offset,
                                                     std::int32_t count) {
    Vexo_Damage& module = _controller->damage;
    const auto index = static_cast<std::size_t>(mesh);
    if (index >= module.damagedMeshData.size() || index >= module.originalMeshData.size()) {
        return;
    }
    std::vector<Vec3>& damaged = module.damagedMeshData[index].meshVerts;
    const std::vector<Vec3>& original = module.originalMeshData[index].meshVerts;
    for (std::int32_t d = 0; d < count; ++d) {
        const std::int32_t vertex = ReadInt32(data, offset);
        // The braces matter: they fix the order of the three reads as x, y, z, which parentheses
        // wouldn't do.
        const Vec3 delta{ReadSingle(data, offset), ReadSingle(data, offset), ReadSingle(data, offset)};
        // The whole entry has been read by now, so skipping a bad one leaves `offset` at the start
        // of the next.
        if (vertex < 0 || static_cast<std::size_t>(vertex) >= damaged.size() ||
            static_cast<std::size_t>(vertex) >= original.size() || !std::isfinite(delta.x) || !std::isfinite(delta.y) ||
            !std::isfinite(delta.z)) {
            continue;
        }
        // Added to the current position and not the original one, so dents taken before the load
        // finished are kept.
        Vec3 moved = damaged[vertex] + delta;
        if (module.maximumDamage > 0.0f) {
            const Vec3 offsetFromOriginal = moved - original[vertex];
            const float distance = glm::length(offsetFromOriginal);
            if (!std::isfinite(distance)) {
                continue;
            }
            // Pulls the vertex back to the limit in the same direction: with a maximum of 0.5, an
            // offset of (2, 0, 0) becomes (0.5, 0, 0).
            if (distance > module.maximumDamage) {
                moved = distance < 1e-5f ? original[vertex]
                                         : original[vertex] + offsetFromOriginal / distance * module.maximumDamage;
            }
        }
        damaged[vertex] = moved;
    }
    // SnapshotAndStage skips meshes without this mark, so the next save would otherwise lose the
    // loaded dents.
    module.meshEverDeformed[index] = true;
    module.UploadMesh(index, damaged);
}

// Reads one older file per painter on a worker and applies them here. Painter, path and values
// share the same index; an empty path stands for a painter with nothing to read.
Task<> VehicleDamagePersistence::LoadLegacyAsync(std::shared_ptr<VehicleDamagePersistence> self, int generation,
                                                 CancellationToken token) {
    std::vector<fs::path> paths(self->_painters.size());
    bool anyPath = false;
    const fs::path folder = self->_filePath.parent_path();
    for (std::size_t i = 0; i < self->_painters.size(); ++i) {
        const VertexDamagePainter* painter = self->_painters[i].Get();
        if (painter && painter->VertexCount() > 0 && !painter->ResolvedSaveKey().empty()) {
            paths[i] = folder / ("dmg_" + painter->ResolvedSaveKey() + ".bytes");
            anyPath = true;
        }
    }
    if (!anyPath) {
        co_return;
    }
    struct Read {
        std::vector<std::optional<std::vector<float>>> values;
        bool anyAboveZero = false;
    };
    const Read read = co_await RunOnWorker([paths] {
        Read result;
        for (const fs::path& path : paths) {
            result.values.push_back(path.empty() ? std::nullopt : ReadLegacyFileOrNull(path));
            result.anyAboveZero = result.anyAboveZero || (result.values.back() && AnyAboveZero(*result.values.back()));
        }
        if (!result.anyAboveZero) {
            // Only what was read and found clean goes; a file that could not be read stays for a later launch.
            for (std::size_t i = 0; i < paths.size(); ++i) {
                if (result.values[i]) {
                    std::error_code error;
                    fs::remove(paths[i], error);
                }
            }
        }
        return result;
    });
    token.ThrowIfCancelled();
    if (!read.anyAboveZero || self->_repairGeneration != generation) {
        co_return;
    }
    self->_legacyFilesToDelete.clear();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Fetched anew, since the painter may have gone during the read. Its file then isn't put
        // on the list and stays on disk.
        VertexDamagePainter* painter = self->_painters[i].Get();
        if (!painter || !read.values[i]) {
            continue;
        }
        painter->ApplyLoadedLegacyDamage(*read.values[i]);
        painter->FlushColors();
        self->_legacyFilesToDelete.push_back(paths[i]);
    }
    // The next save writes the new file and only then deletes these.
    self->_loadInProgress = false;
    // Marks the car dirty although nothing new hit it, so the save loop moves the old damage into
    // the new file. The load flag is lowered first so that it doesn't hold this save back.
    self->NotifyDamaged();
}

} // namespace tolvane
