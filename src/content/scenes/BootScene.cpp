/*
 * Builds the first scene in a single step: objects that outlive scene switches for the managers
 * and services, then the screens and the customization API, and finally the object that sets the
 * boot going. Anything the boot relies on therefore has to be added in BuildBootScene before that
 * last object.
 */
#include "content/scenes/BootScene.h"

#include "content/screens/GameUi.h"
#include "content/sounds/Sounds.h"
#include "engine/audio/SoundSource.h"
#include "garage/customizer/Vexo_Customization_API.h"
#include "monetization/analytics/AttributionStartup.h"
#include "monetization/analytics/SessionTimer.h"
#include "shell/audio/MusicManager.h"
#include "shell/audio/SFXManager.h"
#include "shell/boot/GameInitializer.h"
#include "shell/boot/MainLifetimeScope.h"
#include "shell/native/NativeCallbacks.h"
#include "shell/save/SaveHelper.h"
#include "shell/scenes/CustomSceneManager.h"
#include "shell/settings/SettingsApplier.h"

namespace tolvane {
namespace {

/// On an object of its own, named after it, that outlives scene switches.
template <class T>
T& AddLasting() {
    SceneObject& object = SceneObject::Create(TypeName<T>());
    object.KeepAcrossScenes();
    return object.AddComponent<T>();
}

// Each track gets a sound source on a child object named after its scene type, and the manager's
// list ties scene, source and volume together. Music for another scene needs only one more
// addTrack call.
void AddMusic() {
    auto& music = AddLasting<MusicManager>();
    const auto addTrack = [&music](SceneType scene, Sound track, float volume) {
        auto& source = music.Object().AddChild(EnumName(scene)).AddComponent<SoundSource>();
        source.clip = sounds::Clip(track);
        music.musics.push_back({scene, source, volume});
    };
    addTrack(SceneType::MainMenu, Sound::GarageMusic, 0.6f);
    addTrack(SceneType::Game, Sound::CityMusic, 0.35f); // under the engine
}

void BuildBootScene() {
    AddLasting<MainLifetimeScope>();
    AddLasting<SaveHelper>();
    AddLasting<CustomSceneManager>();
    AddLasting<SFXManager>();
    AddMusic();
    AddLasting<SettingsApplier>();
    AddLasting<SessionTimer>();
    AddLasting<AttributionStartup>();
    AddLasting<NativeCallbacks>();
    BuildGameUi();
    Vexo_Customization_API::Install();
    // Last, because it starts the boot the moment it is created.
    SceneObject::Create("GameInitializer").AddComponent<GameInitializer>();
}

} // namespace

std::vector<Scene::Step> BootSceneSteps() {
    // One step, so the order inside BuildBootScene is the whole order of the scene.
    return {BuildBootScene};
}

} // namespace tolvane
