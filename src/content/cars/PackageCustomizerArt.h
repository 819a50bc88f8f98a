#pragma once

#include "engine/math/Color.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvane {

struct CarParts;
struct CarSpec;
class Material;
class SceneObject;
class Texture;

/// What the vehicle package's own customizer can put on a car besides paint, rims and parts: the decals and the neons,
/// one material each, shared by every car that carries the customizer and by the buttons that choose them.
struct PackageCustomizerLooks {
    struct Entry {
        std::string name; // shown on its button
        std::shared_ptr<Material> material;
        std::shared_ptr<Texture> picture; // of a decal, for its button
        Color color;                      // of a neon
    };
    std::vector<Entry> decals;
    std::vector<Entry> neons;
    std::shared_ptr<Material> noDecal; // draws nothing
    std::shared_ptr<Material> noNeon;

    static const PackageCustomizerLooks& Get();
};

/// Registers the package's wheel catalogue (every rim of the game on a tyre, in the order of the rim designs) and its
/// set-ups asset (one template for each of the customizer's eight managers).
void RegisterPackageCustomizerAssets();

/// Gives a dressed car the package customizer with all eight managers: paint on the body's paint, the catalogue's
/// wheels, the four upgrades, two spoilers and two sirens of its own size, the set-up, four decal places projected
/// onto the bonnet, the tail and both doors, and a neon under the car. No car of the game carries it.
void AddPackageCustomizer(SceneObject& root, const CarSpec& spec, const CarParts& parts);

} // namespace tolvane
