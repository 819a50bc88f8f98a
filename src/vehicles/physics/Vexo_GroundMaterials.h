#pragma once

#include "engine/physics/SurfaceMaterial.h"

#include <vector>

namespace tolvane {

class Fields;
class ObjectTemplate;
class SoundClip;

/// How tyres grip, sound and mark on each kind of ground.
struct Vexo_GroundMaterials {
    static constexpr std::string_view ResourcePath = "Vexo Assets/Vexo_GroundMaterials";

    struct GroundMaterialFrictions {
        std::shared_ptr<SurfaceMaterial> groundMaterial;
        float forwardStiffness = 1.0f;
        float sidewaysStiffness = 1.0f;
        float slip = 0.25f;    // above it a tyre skids: sound, smoke, marks and traction control
        float damp = 1.0f;     // the wheels' damping rate off the throttle
        bool forDrift = false; // its grip stands for every surface's while the drift behaviour is on
        float volume = 1.0f;
        std::shared_ptr<ObjectTemplate> groundParticles; // with a ParticleSystem on its root
        std::shared_ptr<SoundClip> groundSound;
        std::shared_ptr<ObjectTemplate> skidmark; // with a Vexo_Skidmarks on its root
        bool deflate = false;                     // it punctures tyres

        void Describe(Fields& field);
    };

    /// For a terrain of this material: which entry of `frictions` each of its covering layers is.
    struct TerrainFrictions {
        struct SplatmapIndexes {
            int index = 0;
        };

        std::shared_ptr<SurfaceMaterial> groundMaterial;
        std::vector<SplatmapIndexes> splatmapIndexes;
    };

    /// Null when there is no such resource.
    static Vexo_GroundMaterials* Instance();

    /// The first entry for an index out of range, and a plain surface when the table is empty.
    const GroundMaterialFrictions& Surface(int groundIndex) const;
    void Describe(Fields& field);

    std::vector<GroundMaterialFrictions> frictions; // the first stands for ground that is not listed
    std::vector<TerrainFrictions> terrainFrictions;
};

} // namespace tolvane
