/*
 * Owns a car's loadout and drives the part managers found beneath it. Depending on the chosen
 * method, a lifecycle callback loads the stored loadout and then has each manager initialize
 * itself. In the other direction a manager calls RecordAndSave, which finds this customizer among
 * its parents and has it update the loadout and, with autoSave on, write it to the preference
 * store. Loading has to come before initializing, and any manager may be absent.
 */
#include "garage/customizer/Vexo_Customizer.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "garage/customizer/Vexo_Customizer_CustomizationManager.h"
#include "garage/customizer/Vexo_Customizer_DecalManager.h"
#include "garage/customizer/Vexo_Customizer_NeonManager.h"
#include "garage/customizer/Vexo_Customizer_PaintManager.h"
#include "garage/customizer/Vexo_Customizer_SirenManager.h"
#include "garage/customizer/Vexo_Customizer_SpoilerManager.h"
#include "garage/customizer/Vexo_Customizer_UpgradeManager.h"
#include "garage/customizer/Vexo_Customizer_WheelManager.h"
#include "vehicles/physics/Vexo_CarControllerV4.h"

namespace tolvane {

// Looks for a manager once and remembers a miss too, so cars without that part do not search the
// hierarchy on every call. Inactive children are included, so a hidden manager is still found.
template <class T>
T* Vexo_Customizer::Find(Cached<T>& cache) {
    if (!cache.manager && !cache.searched) {
        cache.searched = true;
        cache.manager = Object().GetComponentInChildren<T>(Include::Inactive);
    }
    return cache.manager.Get();
}

Vexo_Customizer_PaintManager* Vexo_Customizer::PaintManager() {
    return Find(_paint);
}

Vexo_Customizer_WheelManager* Vexo_Customizer::WheelManager() {
    return Find(_wheel);
}

Vexo_Customizer_UpgradeManager* Vexo_Customizer::UpgradeManager() {
    return Find(_upgrade);
}

Vexo_Customizer_SpoilerManager* Vexo_Customizer::SpoilerManager() {
    return Find(_spoiler);
}

Vexo_Customizer_SirenManager* Vexo_Customizer::SirenManager() {
    return Find(_siren);
}

Vexo_Customizer_CustomizationManager* Vexo_Customizer::CustomizationManager() {
    return Find(_setup);
}

Vexo_Customizer_DecalManager* Vexo_Customizer::DecalManager() {
    return Find(_decal);
}

Vexo_Customizer_NeonManager* Vexo_Customizer::NeonManager() {
    return Find(_neon);
}

// Clears only the flags. Managers already found stay cached, because Find tests them first; the
// missing ones are searched for again on next use. Needed after a manager is added to a car that
// was already searched.
void Vexo_Customizer::ResetManagerCaches() {
    _paint.searched = _wheel.searched = _upgrade.searched = _spoiler.searched = false;
    _siren.searched = _setup.searched = _decal.searched = _neon.searched = false;
}

void Vexo_Customizer::OnCreate() {
    // The controller gets its link back only if it sits on this same object; one found elsewhere
    // is left alone.
    if (Vexo_CarControllerV4* car = CarController(); car && &car->Object() == &Object()) {
        car->Customizer = this;
    }
    // With None, the stored loadout is not loaded here either, even if autoLoadLoadout is set.
    if (initializeMethod == InitializeMethod::None) {
        return;
    }
    // Runs for every other method, so the loadout is in memory before a later callback initializes
    // the managers.
    if (autoLoadLoadout) {
        Load();
    }
    if (initializeMethod == InitializeMethod::WhenCreated) {
        Initialize();
    }
}

void Vexo_Customizer::OnEnable() {
    // Runs again each time the component is enabled, not just the first time.
    if (initializeMethod == InitializeMethod::WhenEnabled) {
        Initialize();
    }
}

void Vexo_Customizer::OnStart() {
    if (initializeMethod == InitializeMethod::BeforeFirstFrame) {
        Initialize();
    } else if (initializeMethod == InitializeMethod::AfterFirstPhysicsStep) {
        // OnStart does not wait for this, so the managers are still uninitialized when it returns.
        InitializeAfterPhysicsStep().Forget();
    }
}

Task<> Vexo_Customizer::InitializeAfterPhysicsStep() {
    co_await NextPhysicsStep(Lifetime());
    Initialize();
}

// Changes only the loadout in memory; the car looks the same until Initialize runs.
void Vexo_Customizer::Load() {
    PreferenceStore& store = PreferenceStore::Current();
    if (!store.HasKey(saveFileName)) {
        return;
    }
    // The store is outside input: a document that is not a loadout leaves the car as it is.
    if (auto stored = Vexo_Customizer_Loadout::FromDocument(store.GetString(saveFileName))) {
        loadout = std::move(*stored);
    } else {
        Log::Warning("[Vexo_Customizer] The stored loadout '{}' is not a loadout; keeping the current one.",
                     saveFileName);
    }
}

// Creates a default loadout on first use. Refresh and Record test the optional instead, so they do
// not create one.
Vexo_Customizer_Loadout& Vexo_Customizer::GetLoadout() {
    if (!loadout) {
        loadout.emplace();
    }
    return *loadout;
}

void Vexo_Customizer::Initialize() {
    // Called for its side effect: from here on a loadout exists, so changes the managers report
    // are recorded.
    GetLoadout();
    if (auto* manager = PaintManager()) {
        manager->Initialize();
    }
    if (auto* manager = WheelManager()) {
        manager->Initialize();
    }
    if (auto* manager = UpgradeManager()) {
        manager->Initialize();
    }
    if (auto* manager = SpoilerManager()) {
        manager->Initialize();
    }
    if (auto* manager = SirenManager()) {
        manager->Initialize();
    }
    if (auto* manager = CustomizationManager()) {
        manager->Initialize();
    }
    if (auto* manager = DecalManager()) {
        manager->Initialize();
    }
    if (auto* manager = NeonManager()) {
        manager->Initialize();
    }
}

// A car without a loadout gets a default one, which is then stored.
void Vexo_Customizer::Save() {
    PreferenceStore::Current().SetString(saveFileName, GetLoadout().ToDocument());
}

void Vexo_Customizer::Delete() {
    PreferenceStore::Current().DeleteKey(saveFileName);
    // Replaced before the managers restore, so none of them can still see the old choices.
    loadout = Vexo_Customizer_Loadout{};
    if (auto* manager = PaintManager()) {
        manager->Restore();
    }
    if (auto* manager = WheelManager()) {
        manager->Restore();
    }
    if (auto* manager = UpgradeManager()) {
        manager->Restore();
    }
    if (auto* manager = SpoilerManager()) {
        manager->Restore();
    }
    if (auto* manager = SirenManager()) {
        manager->Restore();
    }
    if (auto* manager = CustomizationManager()) {
        manager->Restore();
    }
    if (auto* manager = DecalManager()) {
        manager->Restore();
    }
    if (auto* manager = NeonManager()) {
        manager->Restore();
    }
}

// Updates the loadout in memory without saving, whatever autoSave says; Record is the variant that
// saves.
void Vexo_Customizer::Refresh(const Component* component) {
    if (loadout) {
        loadout->UpdateLoadout(component);
    }
}

// Covers only the four managers named here; paint, wheels, upgrades and set-up stay as they are.
// The loadout is not touched by this function, and ShowAll is its counterpart.
void Vexo_Customizer::HideAll() {
    if (auto* manager = SpoilerManager()) {
        manager->DisableAll();
    }
    if (auto* manager = SirenManager()) {
        manager->DisableAll();
    }
    if (auto* manager = DecalManager()) {
        manager->DisableAll();
    }
    if (auto* manager = NeonManager()) {
        manager->DisableAll();
    }
}

void Vexo_Customizer::ShowAll() {
    if (auto* manager = SpoilerManager()) {
        manager->EnableAll();
    }
    if (auto* manager = SirenManager()) {
        manager->EnableAll();
    }
    if (auto* manager = DecalManager()) {
        manager->EnableAll();
    }
    if (auto* manager = NeonManager()) {
        manager->EnableAll();
    }
}

// The update has to precede the save, or the stored document would lag one change behind.
void Vexo_Customizer::Record(const Component* manager) {
    if (loadout) {
        loadout->UpdateLoadout(manager);
    }
    if (autoSave) {
        Save();
    }
}

// Caches the customizer above this component. Unlike in Find, a miss is not remembered, so a part
// attached to a car later still finds it.
Vexo_Customizer* Vexo_Customizer_Component::ModApplier() const {
    if (!_modApplier) {
        _modApplier = Object().GetComponentInParent<Vexo_Customizer>();
    }
    return _modApplier.Get();
}

// Passes this component itself, from which the loadout takes its new values. Without a customizer
// above it, nothing is recorded.
void Vexo_Customizer_Component::RecordAndSave() const {
    if (Vexo_Customizer* root = ModApplier()) {
        root->Record(this);
    }
}

} // namespace tolvane
