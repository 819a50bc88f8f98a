/*
 * Builds small scenes and checks the helpers that search them, lay out rectangles, cap layout
 * sizes and override materials. The search test uses one tree with two objects named X at
 * different depths, so that the result tells which order a search took. The layout tests call Show
 * before they measure. The material test follows one renderer from its overrides to the
 * destruction of the material it owns.
 */
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "foundation/helpers/ComponentExtensions.h"
#include "foundation/helpers/LayoutElementWithMaxValues.h"
#include "foundation/helpers/MaterialPickerForRenderer.h"
#include "foundation/helpers/SceneObjectExtensions.h"
#include "support/CanvasTest.h"

namespace tolvane {
namespace {

using namespace ComponentExtensions;
using namespace SceneObjectExtensions;
using namespace TransformExtensions;
using testing::ElementsAre;
using SceneHelpersTest = CanvasTest;

TEST_F(SceneHelpersTest, WalksAndSearchesGoInTheirStatedOrder) {
    SceneObject& root = SceneObject::Create("Root");
    SceneObject& a = root.AddChild("A");
    SceneObject& deep = a.AddChild("X");
    SceneObject& shallow = root.AddChild("X");
    // The searches below have to reach A and what is under it although A is inactive.
    a.SetActive(false);
    a.AddComponent<FadeGroup>();

    EXPECT_THAT(GetAllChilds(root), ElementsAre(&a, &deep, &shallow));
    // The names are those to skip. Skipping A takes its child along, though X is not on the list,
    // while the object the walk starts from is returned even when its name is listed.
    EXPECT_THAT(GetAllChildSceneObjectsDeep(root, {"A", "Root"}), ElementsAre(&root, &shallow));
    EXPECT_THAT(GetAllSceneObjectsInSceneDeep({"Canvas", "X"}), ElementsAre(&root, &a));
    // The nearer X wins over the one under A, which a depth-first walk such as GetAllChilds would
    // meet first. A path reaches the deeper one.
    EXPECT_EQ(FindDeepChild(&root, "X"), &shallow);
    EXPECT_EQ(FindDeepChild<SceneObject>(root, "A/X"), &deep);
    // The X found by name has no FadeGroup, which counts as not found and is logged.
    EXPECT_FALSE(FindDeepChild<FadeGroup>(root, "X"));
    EXPECT_TRUE(log.Contains("FindDeepChild didn't find: 'X'"));
    EXPECT_EQ(GetFirstParentWithComponent<FadeGroup>(deep), &a);
    // The search starts above the object it is given, so A's own FadeGroup does not count.
    EXPECT_FALSE(GetFirstParentWithComponent<FadeGroup>(a));
    EXPECT_EQ(FindChildObjectsOfType<FadeGroup>(root.GetTransform()).size(), 1u);

    using TolvaneHelpers::Component::FindComponentInScene;
    EXPECT_EQ(FindComponentInScene<Transform>("Root\\A//X"), &deep.GetTransform());
    for (const char* path : {"", "/", "Root/B", "A/Root"}) {
        EXPECT_THROW(FindComponentInScene<Transform>(path), std::invalid_argument) << path;
    }

    Layers::SetName(9, "Props");
    ChangeLayerWithChildren(root, "Props");
    // An unknown layer name changes nothing: the layer stays at 9.
    ChangeLayerWithChildren(root, "No such layer");
    EXPECT_EQ(deep.Layer(), 9);
}

TEST_F(SceneHelpersTest, InsetsMoveEdgesAndANewPivotMovesNone) {
    const auto frame = ui.Group("Frame");
    CanvasRect& rect = frame.Group("Box").GetRect();
    Show();
    // The insets are left, right, top and bottom. In a frame of 1920 by 1080 with y pointing up,
    // the right edge is at 1920 - 20 = 1900 and the top edge at 1080 - 30 = 1050.
    SetLRTB(rect, {10, 20, 30, 40});
    EXPECT_EQ(rect.ScreenRect(), Rect::FromMinMax({10, 40}, {1900, 1050}));
    SetPivot(&rect, {0.0f, 1.0f});
    EXPECT_EQ(GetLRTB(rect), Vec4(10, 20, 30, 40));

    SetLocalEulerAnglesZ(frame.Object().GetTransform(), 40.0f);
    SetLocalEulerAnglesZ(rect.GetTransform(), 25.0f);
    // With a rotated parent, a rotation of its own and an uneven scale, the shift that makes up
    // for a new pivot cannot be worked out from the size alone.
    rect.GetTransform().SetLocalScale({2.0f, 0.5f, 1.0f});
    const Vec3 corner = rect.WorldCorners()[0];
    SetPivotWithoutChangingPosition(rect, {0.8f, 0.1f});
    EXPECT_LT(glm::distance(rect.WorldCorners()[0], corner), 0.01f);
}

TEST_F(SceneHelpersTest, ALayoutElementCapsWhatItsTextAsksFor) {
    const auto text = ui.Text("caption", "Hi");
    const auto cap = text.With<LayoutElementWithMaxValues>();
    cap->useMaxWidth = true;
    cap->maxWidth = 300.0f;
    // The width is capped, so 77 plays no part: a short text asks for its own length and a long
    // one for 300. No maximum is switched on for the height, so 88 is what counts there.
    cap->preferredSize = {77.0f, 88.0f};
    Show();
    const auto asked = [&](Axis axis) { return layout::PreferredLength(text.GetRect(), axis); };
    EXPECT_EQ(asked(Axis::Horizontal), text->PreferredLength(Axis::Horizontal));
    text->SetText("A caption that is far wider than the three hundred units it may have");
    EXPECT_EQ(asked(Axis::Horizontal), 300.0f);
    EXPECT_EQ(asked(Axis::Vertical), 88.0f);
}

TEST_F(SceneHelpersTest, APickerOverridesOneSlotAndOnlyOwnMaterialsAreFreed) {
    const auto shared = Material::Lit();
    MeshRenderer& renderer =
        SceneObject::Create("Car").AddComponent<MeshRenderer>(nullptr, std::vector{shared, shared});
    MaterialPickerForRenderer picker;
    picker.renderer = renderer;
    picker.SetMaterialFloatWithMPB("_Metallic", 1.0f);
    // No slot has been chosen yet, so there is no block, and slot 0 is still empty at the end.
    EXPECT_FALSE(picker.GetPropertyBlock());

    picker.materialIndex = 1;
    picker.SetMaterialColorWithMPB("_Color", Color::Red);
    // The second write must add to the slot's block, not replace it, or the color would be lost.
    picker.SetMaterialFloatWithMPB("_Smoothness", 0.5f);
    EXPECT_EQ(renderer.Properties(1).GetColor("_Color"), Color::Red);
    EXPECT_EQ(renderer.Properties(1).GetFloat("_Smoothness"), 0.5f);
    EXPECT_TRUE(renderer.Properties(0).IsEmpty());

    // Slot 1 now has a material of its own while slot 0 keeps the shared one, so the call below
    // may destroy only the former.
    renderer.OwnMaterial(1);
    DestroyAllInstancedMaterials(renderer);
    EXPECT_THAT(renderer.materials, ElementsAre(shared, nullptr));
    // The slot has no material any more, so the color reads as Clear and not as the Red set
    // earlier.
    EXPECT_EQ(picker.GetMaterialColorWithMPB("_Color"), Color::Clear);
}

} // namespace
} // namespace tolvane
