/*
 * Turns the showroom model into scene objects under one root: walls, furniture, floor and
 * turntable, each with its own mesh and material. The walls are unlit because their vertex colours
 * already hold the light of the lamps, while the furniture is lit. The car spot is a child of the
 * turntable, so a car placed there turns with it.
 */
#include "content/showroom/Showroom.h"

#include "content/showroom/ShowroomModel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Environment.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace tolvane {
namespace {

SceneObject& AddPiece(SceneObject& root, const char* name, const MeshBuilder& model,
                      std::shared_ptr<Material> material) {
    SceneObject& piece = root.AddChild(name);
    piece.AddComponent<MeshRenderer>(model.ToMesh(), std::move(material)).shadows = Shadows::Off;
    return piece;
}

std::shared_ptr<Material> Polished(float smoothness) {
    auto material = std::make_shared<Material>(Shader::MirrorFloor);
    material->SetFloat("_Smoothness", smoothness);
    return material;
}

} // namespace

Showroom BuildShowroom() {
    const ShowroomModel model = ModelShowroom();
    // Created inactive and switched on after the last piece is in, so the hall comes alive as a
    // whole.
    SceneObject& root = SceneObject::Create("Showroom", false);
    root.AddComponent<Environment>(model.atmosphere);
    AddPiece(root, "Walls", model.walls, Material::Unlit());
    AddPiece(root, "Furniture", model.furniture, Material::Lit(Color::White, 0.7f, 0.5f));

    const auto tiles = Polished(0.45f);
    tiles->SetTexture("_BaseMap", model.floorTexture);
    BoxCollider& ground = AddPiece(root, "Floor", model.floor, tiles).AddComponent<BoxCollider>();
    // The box is 1 m thick with its centre at y = -0.5, which puts its top at 0. It also carries
    // what stands on the turntable, which has no collider.
    ground.center = math::Down * 0.5f;
    ground.size = {ShowroomModel::Radius * 2.0f, 1.0f, ShowroomModel::Radius * 2.0f};

    SceneObject& turntable = AddPiece(root, "Turntable", model.turntable, Polished(0.4f));
    root.SetActive(true);
    return {.root = &root, .turntable = &turntable, .carSpot = &turntable.AddChild("Car Spot")};
}

} // namespace tolvane
