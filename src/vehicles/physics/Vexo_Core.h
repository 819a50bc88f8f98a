#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "vehicles/physics/Vexo_Settings.h"

#include <span>

namespace tolvane {

class SoundSource;
class Vexo_CarControllerV4;
struct Vexo_GroundMaterials;
class Vexo_SceneManager;

/// The base of the vehicle package's components.
class Vexo_Core : public Component {
public:
    struct AudioSourceSetup {
        std::string_view audioName;
        std::optional<Vec3> localPosition; // the owner's own position without one
        float minDistance = 0.0f;          // m; with both at 0 the sound is heard everywhere alike
        float maxDistance = 0.0f;
        float volume = 0.0f;
        std::shared_ptr<SoundClip> clip;
        bool loop = false;
        bool playNow = false;
        bool destroyAfterFinished = false;
        std::shared_ptr<MixerGroup> group = Settings().audioMixer;
    };

    /// The assets, or their defaults while the resources are missing.
    static Vexo_Settings& Settings();
    static Vexo_GroundMaterials& GroundMaterials();
    /// Made when the scene has none; null once the game is quitting.
    static Vexo_SceneManager* VexoSceneManager();
    static void ResetStaticReferences();

    /// A source on an object of its own, under the owner's child "All Audio Sources".
    static SoundSource& NewAudioSource(SceneObject& owner, const AudioSourceSetup& setup);
    /// Plays the clip on a source that then goes away. Null, and nothing is made, without a clip.
    static SoundSource* PlayOnce(SceneObject& owner, AudioSourceSetup setup);
    /// Null when there are none.
    static std::shared_ptr<SoundClip> RandomClip(std::span<const std::shared_ptr<SoundClip>> clips);
    static void NewHighPassFilter(SoundSource* source, float cutoff, float resonance);
    static void NewLowPassFilter(SoundSource* source, float cutoff);

    /// Gives a car that is being set up a wheel for each of its wheel models, sized by the model.
    static void CreateWheelColliders(Vexo_CarControllerV4& car);
    /// Applies the selected preset, if there is one.
    static void SetBehavior(Vexo_CarControllerV4& car);

    /// The car on this object or above it, unless another was set. Null when there is none.
    Vexo_CarControllerV4* CarController() const;
    void SetCarController(Vexo_CarControllerV4* car);

private:
    mutable Ref<Vexo_CarControllerV4> _carController;
};

} // namespace tolvane
