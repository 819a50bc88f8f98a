#pragma once

#include "engine/async/Task.h"
#include "garage/customizer/Vexo_Customizer_Loadout.h"
#include "vehicles/physics/Vexo_Core.h"

#include <optional>
#include <string>

namespace tolvane {

class Vexo_Customizer_PaintManager;
class Vexo_Customizer_WheelManager;
class Vexo_Customizer_UpgradeManager;
class Vexo_Customizer_SpoilerManager;
class Vexo_Customizer_SirenManager;
class Vexo_Customizer_CustomizationManager;
class Vexo_Customizer_DecalManager;
class Vexo_Customizer_NeonManager;

/// The vehicle package's own customizer of one car: the root over up to eight managers (paint, wheels, upgrades,
/// spoilers, sirens, setup, decals, neon), and the keeper of the car's loadout, which it stores as one JSON document
/// under `saveFileName`. The game's garage does not use it; the package's canvas and dashboard do. It is separate
/// from the package's customization API, whose keys it never reads.
class Vexo_Customizer final : public Vexo_Core {
public:
    enum class InitializeMethod { WhenCreated, WhenEnabled, BeforeFirstFrame, AfterFirstPhysicsStep, None };

    std::string saveFileName; // the car object's name, given when the car is built
    bool autoLoadLoadout = true;
    bool autoSave = true; // store after every change that a manager records
    InitializeMethod initializeMethod = InitializeMethod::BeforeFirstFrame;
    /// Empty only after a stored document that was not a loadout; `GetLoadout` makes a new one then.
    std::optional<Vexo_Customizer_Loadout> loadout = Vexo_Customizer_Loadout{};

    // The first manager of each kind on this object or below, inactive ones included, looked for once.
    Vexo_Customizer_PaintManager* PaintManager();
    Vexo_Customizer_WheelManager* WheelManager();
    Vexo_Customizer_UpgradeManager* UpgradeManager();
    Vexo_Customizer_SpoilerManager* SpoilerManager();
    Vexo_Customizer_SirenManager* SirenManager();
    Vexo_Customizer_CustomizationManager* CustomizationManager();
    Vexo_Customizer_DecalManager* DecalManager();
    Vexo_Customizer_NeonManager* NeonManager();
    /// Has the next lookup of a missing manager look again.
    void ResetManagerCaches();

    /// Takes the stored loadout, when there is one. A stored document that is not a loadout is left alone, and the
    /// loadout stays as it was.
    void Load();
    /// Has every manager apply the loadout; the setup follows at the end of the frame.
    void Initialize();
    Vexo_Customizer_Loadout& GetLoadout();
    /// Into the preference store; not flushed.
    void Save();
    /// Forgets the stored loadout and puts the car back to stock.
    void Delete();
    /// Copies what that manager shows into the loadout.
    void Refresh(const Component* component);
    /// The optional parts: spoilers, sirens, decals and neon.
    void HideAll();
    void ShowAll();

    /// The record-and-save step that ends every lasting change of a manager.
    void Record(const Component* manager);

private:
    template <class T>
    struct Cached {
        Ref<T> manager;
        bool searched = false;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    Task<> InitializeAfterPhysicsStep();

    template <class T>
    T* Find(Cached<T>& cache);

    Cached<Vexo_Customizer_PaintManager> _paint;
    Cached<Vexo_Customizer_WheelManager> _wheel;
    Cached<Vexo_Customizer_UpgradeManager> _upgrade;
    Cached<Vexo_Customizer_SpoilerManager> _spoiler;
    Cached<Vexo_Customizer_SirenManager> _siren;
    Cached<Vexo_Customizer_CustomizationManager> _setup;
    Cached<Vexo_Customizer_DecalManager> _decal;
    Cached<Vexo_Customizer_NeonManager> _neon;
};

/// The base of the customizer's managers and parts: the way up to the root.
class Vexo_Customizer_Component : public Vexo_Core {
public:
    /// The nearest root on this object or above; looked for again while there is none.
    Vexo_Customizer* ModApplier() const;

protected:
    /// Copies this manager into the root's loadout, and stores it when the root saves by itself.
    void RecordAndSave() const;

private:
    mutable Ref<Vexo_Customizer> _modApplier;
};

} // namespace tolvane
