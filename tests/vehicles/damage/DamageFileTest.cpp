#include "engine/storage/DiskWriter.h"
#include "engine/storage/Files.h"
#include "support/EngineTest.h"
#include "support/FailingDisk.h"
#include "vehicles/damage/DamageTestCar.h"
#include "vehicles/damage/VehicleDamagePersistence.h"

#include <bit>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::ElementsAreArray;

void Append(Bytes& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}
void Append(Bytes& bytes, float value) {
    Append(bytes, std::bit_cast<std::uint32_t>(value));
}

class DamageFileTest : public EngineTest, protected DamageTestCar {
protected:
    // Worked out by hand: FNV-1a of "Supra_Panel0", the painter's generated key, and of "Shell" then its sibling
    // index 1, the shell's path below the car.
    static constexpr std::uint32_t PanelKey = 0xDDEAD53D;
    static constexpr std::uint32_t ShellPath = 0x960146E0;

    DamageFileTest() { Build(); }

    void Build() {
        BuildCar();
        Module().EnsureMeshData();
        persistence = VehicleDamagePersistence::Create(VehicleID::Supra, main.Get(), {painter}, controller.Get());
    }

    void Rebuild() {
        persistence.reset();
        RestartEngine();
        Build();
    }

    Vexo_Damage& Module() { return controller->damage; }

    /// Half damage on the second vertex, full on the third; the shell's middle vertex pushed down and back.
    void Damage() {
        painter->ApplyLoadedLegacyDamage(std::vector<float>{0.0f, 0.5f, 1.0f, 0.0f});
        Module().damagedMeshData[0].meshVerts[1] += Vec3(0.0f, -0.25f, 0.25f);
        Module().meshEverDeformed[0] = true;
        persistence->NotifyDamaged();
    }

    static Bytes Header(std::uint8_t version = 1, std::uint8_t flags = 1) {
        Bytes bytes{'K', 'W', 'M', '1', version, flags, 0, 0};
        return bytes;
    }

    /// What `Damage` saves.
    static Bytes Expected() {
        Bytes bytes = Header();
        Append(bytes, 1u);
        Append(bytes, PanelKey);
        Append(bytes, 4u);
        bytes.insert(bytes.end(), {0x00, 0x80, 0xFF, 0x00});
        Append(bytes, 1u);
        Append(bytes, ShellPath);
        Append(bytes, 3u);
        Append(bytes, 1u);
        Append(bytes, 1u);
        Append(bytes, 0.0f);
        Append(bytes, -0.25f);
        Append(bytes, 0.25f);
        return bytes;
    }

    fs::path FilePath() const { return dataFolder.Path() / "vdmg_Supra.bytes"; }
    Bytes FileBytes() const { return files::Read(FilePath()); }
    void WriteFile(const Bytes& bytes) const { files::Replace(FilePath(), bytes); }
    void WriteLegacy(const std::string& name, const Bytes& bytes) const {
        std::ofstream(dataFolder.Path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    void Load() { Await(persistence->LoadAndApplyAsync({})); }
    /// As a pause does: handed over, and on the disk before the game may be ended.
    void FlushIfDirty() {
        persistence->FlushIfDirty();
        DiskWriter::WaitForAll();
    }
    std::vector<float> PaintDamage() const {
        std::vector<float> damage(4);
        painter->CopyDamageTo(damage);
        return damage;
    }
    Vec3 ShellVertex(int index) const { return shell->mesh->positions[index]; }

    std::shared_ptr<VehicleDamagePersistence> persistence;
};

TEST_F(DamageFileTest, APauseWritesTheFileByteForByteAndTheNextLaunchRestoresIt) {
    Damage();
    FlushIfDirty();
    EXPECT_THAT(FileBytes(), ElementsAreArray(Expected()));
    EXPECT_FALSE(fs::exists(fs::path(FilePath()) += ".tmp"));

    Rebuild();
    EXPECT_TRUE(VehicleDamagePersistence::HasPersistedDamage(VehicleID::Supra));
    Load();
    EXPECT_THAT(PaintDamage(), ElementsAreArray({0.0f, 128.0f / 255.0f, 1.0f, 0.0f}));
    EXPECT_EQ(ShellVertex(1), Vec3(1.0f, -0.25f, 1.25f));
    EXPECT_EQ(ShellVertex(0), Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(Module().meshEverDeformed[0]);
}

TEST_F(DamageFileTest, ACollisionIsSavedASecondLaterByTheWorker) {
    Damage();
    RunFor(0.9);
    EXPECT_FALSE(fs::exists(FilePath()));
    ASSERT_TRUE(RunUntil([&] { return fs::exists(FilePath()); }, 1.0));
    EXPECT_THAT(FileBytes(), ElementsAreArray(Expected()));
    EXPECT_FALSE(persistence->IsDirty());
}

TEST_F(DamageFileTest, ARepairDeletesTheFilesAndALaterSaveWithoutDamageWritesNone) {
    Damage();
    FlushIfDirty();
    WriteLegacy("dmg_Supra_Old3.bytes", {1, 0, 0, 0, 0, 0, 0x80, 0x3F});
    persistence->OnRepaired();
    EXPECT_FALSE(fs::exists(FilePath()));
    EXPECT_FALSE(fs::exists(dataFolder.Path() / "dmg_Supra_Old3.bytes"));
    EXPECT_FALSE(VehicleDamagePersistence::HasPersistedDamage(VehicleID::Supra));

    // Undamaged, a save deletes the file that another launch left behind instead of writing one.
    WriteFile(Expected());
    painter->ResetDamage();
    Module().meshEverDeformed[0] = false;
    persistence->NotifyDamaged();
    FlushIfDirty();
    EXPECT_FALSE(fs::exists(FilePath()));
}

TEST_F(DamageFileTest, AFailedSaveStaysPendingAndIsTriedAgain) {
    // A folder where the twin has to go makes the write fail.
    WriteFile(Bytes{});
    fs::create_directory(fs::path(FilePath()) += ".tmp");
    fs::create_directory(fs::path(FilePath()) += ".tmp/x");
    Damage();
    FlushIfDirty();
    EXPECT_TRUE(log.Contains("[VehicleDamagePersistence] Failed to save damage for Supra"));
    EXPECT_TRUE(persistence->IsDirty());
    EXPECT_TRUE(fs::exists(FilePath())) << "the old file stays";

    fs::remove_all(fs::path(FilePath()) += ".tmp");
    ASSERT_TRUE(RunUntil([&] { return fs::file_size(FilePath()) > 0; }, 3.0));
    EXPECT_THAT(FileBytes(), ElementsAreArray(Expected()));
    log.Clear();
}

/// A file that the disk won't give up at the start may hold every dent the car has: this run's damage is not
/// written over it, and the next start that can read it finds the car as it was.
TEST_F(DamageFileTest, AFileThatCantBeReadAtTheStartIsNeverWrittenOverWithLess) {
    WriteFile(Expected());
    Rebuild();
    {
        const FailingDisk failing(dataFolder.Path(), {.call = FailingDisk::Call::Read, .error = EIO});
        Load();
    }
    EXPECT_TRUE(log.Contains("The damage of Supra can't be read"));
    painter->ApplyLoadedLegacyDamage(std::vector<float>{1.0f, 0.0f, 0.0f, 0.0f});
    persistence->NotifyDamaged();
    FlushIfDirty();
    RunFor(2.0);
    EXPECT_THAT(FileBytes(), ElementsAreArray(Expected()));

    Rebuild();
    Load();
    EXPECT_THAT(PaintDamage(), ElementsAreArray({0.0f, 128.0f / 255.0f, 1.0f, 0.0f}));
    log.Clear();
}

/// A full disk stays full for minutes: the save is tried again ever less often, the log hears of it once a minute at
/// most, and once there is room it lands within the longest wait.
TEST_F(DamageFileTest, WhileTheDiskIsFullTheSaveIsTriedEverLessOftenAndLandsOnceThereIsRoom) {
    {
        const FailingDisk full(dataFolder.Path(), {.call = FailingDisk::Call::Write, .error = ENOSPC});
        Damage();
        RunFor(250.0);
        // Tried after 1, 2, 4, 8, 16, 32 and 64 s, then a minute apart, where every second had meant 250 tries and as
        // many lines: the first is told, and then a line a minute sums up the rest.
        EXPECT_EQ(full.Failures(), 10);
        EXPECT_EQ(log.Count("[VehicleDamagePersistence] Failed to save damage for Supra"), 5);
        EXPECT_TRUE(log.Contains("Failed to save damage for Supra 6 more times"));
    }
    EXPECT_TRUE(persistence->IsDirty());
    EXPECT_FALSE(fs::exists(FilePath()));
    // The file is written on a worker and its outcome is heard on the main thread a frame or more later.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Saved damage for Supra after 10 refused tries"); }, 60.0));
    EXPECT_THAT(FileBytes(), ElementsAreArray(Expected()));

    // The next run of failures starts over at a second.
    persistence->NotifyDamaged();
    const FailingDisk full(dataFolder.Path(), {.call = FailingDisk::Call::Write, .error = ENOSPC});
    RunFor(2.5);
    EXPECT_EQ(full.Failures(), 2);
    log.Clear();
}

/// A disk that never answers holds the save in progress. A pause waits for it a while, then says that the newer damage
/// is not saved; a repair goes on at once, and its files go only after that save, which would bring the dents back.
TEST_F(DamageFileTest, ADiskThatNeverAnswersHoldsNeitherAPauseNorARepair) {
    EXPECT_TRUE(HoldsWithin(20, [&] {
        DiskWriter::SetPatience(0.3);
        FailingDisk disk(dataFolder.Path());
        disk.HoldSyncs();
        Damage();
        persistence->FlushIfDirty();
        const bool held = disk.WaitForHeldSync(10.0);
        Module().damagedMeshData[0].meshVerts[2] += Vec3(0.0f, -0.25f, 0.0f);
        persistence->NotifyDamaged();
        persistence->FlushIfDirty();
        const bool told =
            log.Contains("The damage of Supra since its last save is not saved") && log.Contains("the damage of Supra");
        persistence->OnRepaired();
        const bool gaveUp = !DiskWriter::WaitForAll();
        disk.ReleaseSyncs();
        const bool landed = WritesLandWithin(10.0);
        return held && told && gaveUp && landed && !fs::exists(FilePath()) &&
               !VehicleDamagePersistence::HasPersistedDamage(VehicleID::Supra);
    }));
}

TEST_F(DamageFileTest, AKillDuringAWriteLeavesTheOldFileOrTheNewOne) {
    const auto paintOld = [&] {
        painter->ResetDamage();
        painter->ApplyLoadedLegacyDamage(std::vector<float>{0.0f, 0.5f, 1.0f, 0.0f});
    };
    const auto paintNew = [&] { painter->ApplyDamage({0.0f, 0.0f, 0.0f}, 1.0f); };
    Damage();
    FlushIfDirty();
    const Bytes old = FileBytes();
    paintNew();
    persistence->NotifyDamaged();
    FlushIfDirty();
    const Bytes newer = FileBytes();
    ASSERT_NE(old, newer);

    const pid_t writer = fork();
    if (writer == 0) {
        // Saves the two states in turn until it is killed.
        for (int i = 0;; ++i) {
            i % 2 == 0 ? paintOld() : paintNew();
            persistence->NotifyDamaged();
            FlushIfDirty();
        }
    }
    for (int read = 0; read < 50; ++read) {
        usleep(1000);
        const Bytes now = FileBytes();
        EXPECT_TRUE(now == old || now == newer) << "read while writing";
    }
    ::kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    const Bytes last = FileBytes();
    EXPECT_TRUE(last == old || last == newer);
}

TEST_F(DamageFileTest, DamagedOrHostileFilesAreIgnoredWhereTheyGoWrong) {
    const auto painterSection = [](std::uint32_t count, Bytes values) {
        Bytes bytes;
        Append(bytes, PanelKey);
        Append(bytes, count);
        bytes.insert(bytes.end(), values.begin(), values.end());
        return bytes;
    };
    const auto meshSection = [](std::uint32_t count, std::uint32_t deltas, std::vector<std::pair<int, Vec3>> moves) {
        Bytes bytes;
        Append(bytes, ShellPath);
        Append(bytes, count);
        Append(bytes, deltas);
        for (const auto& [index, move] : moves) {
            Append(bytes, static_cast<std::uint32_t>(index));
            Append(bytes, move.x);
            Append(bytes, move.y);
            Append(bytes, move.z);
        }
        return bytes;
    };
    const auto file = [](std::uint8_t version, std::vector<Bytes> painters, std::uint32_t meshCount,
                         std::vector<Bytes> meshes) {
        Bytes bytes = Header(version);
        Append(bytes, static_cast<std::uint32_t>(painters.size()));
        for (const Bytes& section : painters) {
            bytes.insert(bytes.end(), section.begin(), section.end());
        }
        Append(bytes, meshCount);
        for (const Bytes& section : meshes) {
            bytes.insert(bytes.end(), section.begin(), section.end());
        }
        return bytes;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Bytes good = painterSection(4, {0, 255, 0, 0});
    const Vec3 at1(1.0f, 0.0f, 1.0f);
    struct Case {
        const char* what;
        Bytes bytes;
        float paint; // damage of vertex 1 afterwards
        Vec3 vertex; // shell vertex 1 afterwards
    };
    const Case cases[]{
        {"another version", file(2, {good}, 0, {}), 0.0f, at1},
        {"shorter than a header and two counts", Bytes{'K', 'W', 'M', '1', 1, 1, 0, 0, 1, 0}, 0.0f, at1},
        {"a painter count beyond the limit", file(1, {painterSection(0x7FFFFFFF, {1, 2, 3, 4})}, 0, {}), 0.0f, at1},
        {"a negative painter count", file(1, {painterSection(0xFFFFFFFF, {1, 2, 3, 4})}, 0, {}), 0.0f, at1},
        {"a second painter cut short", file(1, {good, painterSection(4, {9})}, 0, {}), 1.0f, at1},
        {"a delta count whose length wraps in 32 bits",
         file(1, {good}, 1, {meshSection(3, 0x10000001, {{1, Vec3(0.0f, 0.3f, 0.0f)}})}), 1.0f, at1},
        {"a negative delta count", file(1, {good}, 1, {meshSection(3, 0xFFFFFFFF, {})}), 1.0f, at1},
        {"a vertex count beyond the limit",
         file(1, {good}, 1, {meshSection(0x80000003, 1, {{1, Vec3(0.0f, 0.3f, 0.0f)}})}), 1.0f, at1},
        {"not-a-number and infinite offsets, an index outside the mesh",
         file(1, {good}, 1,
              {meshSection(3, 4,
                           {{1, Vec3(nan, 0.0f, 0.0f)},
                            {1, Vec3(0.0f, inf, 0.0f)},
                            {7, Vec3(0.0f, 0.1f, 0.0f)},
                            {1, Vec3(0.0f, 0.2f, 0.0f)}})}),
         1.0f, Vec3(1.0f, 0.2f, 1.0f)},
        {"an offset beyond the limit of the damage module",
         file(1, {good}, 1, {meshSection(3, 1, {{1, Vec3(0.0f, 3.0f, 0.0f)}})}), 1.0f, Vec3(1.0f, 0.5f, 1.0f)},
        {"a mesh of another vertex count", file(1, {good}, 1, {meshSection(4, 1, {{1, Vec3(0.0f, 0.3f, 0.0f)}})}), 1.0f,
         at1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Rebuild();
        WriteFile(each.bytes);
        Load();
        EXPECT_EQ(PaintDamage()[1], each.paint);
        EXPECT_EQ(ShellVertex(1), each.vertex);
        EXPECT_THAT(log.Errors(), testing::IsEmpty());
    }
}

TEST_F(DamageFileTest, TheGarageReadsOnlyTheHeaderAndTheFlag) {
    const struct {
        const char* what;
        Bytes bytes;
        bool damaged;
    } cases[]{{"flag set", Expected(), true},
              {"flag clear",
               [] {
                   Bytes bytes = Expected();
                   bytes[5] = 0;
                   return bytes;
               }(),
               false},
              {"version 2", Header(2), false},
              {"too short", Bytes{'K', 'W', 'M', '1', 1}, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        WriteFile(each.bytes);
        VehicleDamagePersistence::ClearStaticCache();
        EXPECT_EQ(VehicleDamagePersistence::HasPersistedDamage(VehicleID::Supra), each.damaged);
    }
    fs::remove(FilePath());
    ASSERT_EQ(mkfifo(fs::path(FilePath()).c_str(), 0600), 0);
    VehicleDamagePersistence::ClearStaticCache();
    EXPECT_TRUE(HoldsWithin(5, [] { return !VehicleDamagePersistence::HasPersistedDamage(VehicleID::Supra); }))
        << "a pipe in its place is no file, and is never waited on";
    VehicleDamagePersistence::ClearPersistedDamage(VehicleID::Supra);
    EXPECT_FALSE(fs::exists(FilePath()));
    EXPECT_FALSE(VehicleDamagePersistence::HasPersistedDamage(VehicleID::None));
}

TEST_F(DamageFileTest, OlderFilesAreMovedIntoOneAndOnlyWhatWasReadIsDeleted) {
    const auto legacy = [](std::vector<float> values) {
        Bytes bytes;
        Append(bytes, static_cast<std::uint32_t>(values.size()));
        for (const float value : values) {
            Append(bytes, value);
        }
        return bytes;
    };
    const std::string mine = "dmg_" + painter->ResolvedSaveKey() + ".bytes";
    ASSERT_EQ(mine, "dmg_Supra_Panel0.bytes");

    // Only zeros: deleted at the first load, and nothing is written.
    WriteLegacy(mine, legacy({0, 0, 0, 0}));
    Load();
    EXPECT_FALSE(fs::exists(dataFolder.Path() / mine));
    RunFor(2.0);
    EXPECT_FALSE(fs::exists(FilePath()));

    // Cut short: it can't be read, so it stays for a later launch, and counts for nothing.
    WriteLegacy(mine, Bytes{4, 0, 0, 0, 0, 0, 0x80});
    Load();
    EXPECT_TRUE(fs::exists(dataFolder.Path() / mine));
    VehicleDamagePersistence::ClearStaticCache();
    EXPECT_FALSE(VehicleDamagePersistence::HasPersistedDamage(VehicleID::Supra));

    // Damage: shown at once, and a second later in the new file, after which the old one goes.
    WriteLegacy(mine, legacy({0.0f, 0.5f, 1.0f, 0.0f}));
    VehicleDamagePersistence::ClearStaticCache();
    EXPECT_TRUE(VehicleDamagePersistence::HasPersistedDamage(VehicleID::Supra));
    Load();
    EXPECT_THAT(PaintDamage(), ElementsAreArray({0.0f, 0.5f, 1.0f, 0.0f}));
    EXPECT_TRUE(fs::exists(dataFolder.Path() / mine));
    ASSERT_TRUE(RunUntil([&] { return fs::exists(FilePath()); }, 2.0));
    // The old file goes on the disk writer once the new one is in place.
    ASSERT_TRUE(DiskWriter::WaitForAll());
    EXPECT_FALSE(fs::exists(dataFolder.Path() / mine));
}

TEST_F(DamageFileTest, ARepairDuringALoadStopsItAfterTheCurrentFrame) {
    Damage();
    FlushIfDirty();
    Rebuild();
    const Task<> load = persistence->LoadAndApplyAsync({});
    ASSERT_TRUE(RunUntil([&] { return ShellVertex(1) != Vec3(1.0f, 0.0f, 1.0f); }, 2.0));
    persistence->OnRepaired();
    Await(load);
    EXPECT_FALSE(fs::exists(FilePath()));
    EXPECT_FALSE(VehicleDamagePersistence::HasPersistedDamage(VehicleID::Supra));
}

} // namespace
} // namespace tolvane
