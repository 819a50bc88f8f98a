/*
 * Draws canvases, on the screen and in the world, into an offscreen window of 200 by 200 pixels
 * and reads single pixels back. Each test builds its shapes first, then Draw shows them, renders
 * one frame and returns the picture. Positions are chosen so that one pixel tells which shape lies
 * on top there. Pixel rows count from the bottom.
 */
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/CanvasTest.h"

namespace tolvane {
namespace {

using namespace kit;

class CanvasPassTest : public CanvasTest {
protected:
    // The reference resolution equals the window's size, so a canvas unit is one pixel and the
    // positions below can be read straight off the layout.
    CanvasPassTest() { ui.With<Canvas>()->referenceResolution = {200, 200}; }

    Image Draw() {
        Show();
        host.Draw();
        return host.GetRenderer().ReadScreen();
    }

    Host host{{.size = {200, 200}, .offscreen = true}};
};

TEST_F(CanvasPassTest, ShapesMasksFadesAndGlyphsComeOutInTheirColours) {
    ui.Shape("ground", Color::Blue).Fill();
    ui.Disc("mask", Color::Clear, 100).At(BottomLeft, 0, 0).Masked().Shape("inside", Color::Red).Size(300, 300);
    ui.Disc("ring", Color::Green, 100).At(TopLeft, 0, 0)->look.ringWidth = 10;
    ui.Shape("half", Color::Red).At(BottomRight, 0, 0).With<FadeGroup>()->alpha = 0.5f;
    ui.Text("letter", "H", Role::Heading).FontSize(100).Size(100, 100).At(TopRight, 0, 0);
    const Image screen = Draw();

    // The disc's centre is (50, 50) and its radius 50: (8, 8) is 59 away, so the mask cuts the red
    // off there. The ring is 10 wide from y = 100 up, so 105 hits it and 150 its hollow. (150,
    // 150) is on the bar of the H, (150, 175) between its stems.
    const std::pair<IVec2, Color32> expected[] = {
        {{50, 50}, Color::Red},   {{8, 8}, Color::Blue},      {{50, 105}, Color::Green},
        {{50, 150}, Color::Blue}, {{150, 150}, Color::White}, {{150, 175}, Color::Blue},
    };
    for (const auto& [at, color] : expected) {
        EXPECT_EQ(screen.At(at.x, at.y), color) << at.x << ", " << at.y;
    }
    // Half of red's 255 over a ground with no red gives about 128.
    EXPECT_NEAR(screen.At(150, 50).r, 128, 2);
}

TEST_F(CanvasPassTest, AWorldCanvasReadsFromTheFrontAndHidesBehindWhatIsNearer) {
    SceneObject::Create("Camera").AddComponent<Camera>();
    SceneObject& sign = SceneObject::Create("Sign");
    sign.GetTransform().SetPosition({0, 0, 10});
    const auto canvas = WorldCanvas(sign, {200, 100}, 8.0f);
    canvas.Shape("left", Color::Red).At(Left, 0, 0);
    canvas.Shape("right", Color::Green).At(Right, 0, 0);
    SceneObject& ball = SceneObject::Create("Ball");
    ball.GetTransform().SetPosition({0, 0, 5});
    ball.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Sphere(0.6f)), Material::CarPaint(Color::Blue));
    const Image screen = Draw();

    EXPECT_GT(screen.At(55, 100).r - screen.At(55, 100).g, 200);
    EXPECT_GT(screen.At(145, 100).g - screen.At(145, 100).r, 200);
    // Just left of the middle the sign would be red; blue there means the nearer ball covers it.
    EXPECT_GT(screen.At(96, 100).b, screen.At(96, 100).r);

    // The sign stands 10 m from the camera, so a reach of 9 m drops it.
    sign.GetComponentInChildren<Canvas>()->drawDistance = 9.0f;
    const Image far = Draw();
    EXPECT_LT(far.At(55, 100).r - far.At(55, 100).g, 50) << "beyond its draw distance";
}

TEST_F(CanvasPassTest, WorldCanvasesOfOneOrderAreReadNearestOnTopAndAHigherOrderOverAll) {
    SceneObject::Create("Camera").AddComponent<Camera>();
    const auto board = [](const std::string& name, float z, Color color) {
        SceneObject& object = SceneObject::Create(name);
        object.GetTransform().SetPosition({0, 0, z});
        const auto canvas = WorldCanvas(object, {100, 100}, z * 0.4f); // the same size on the screen
        canvas.Shape("face", color).Fill();
        return canvas;
    };
    const auto nearer = board("Label", 6.0f, Color::Red);
    const auto farther = board("Nameplate", 10.0f, Color::Green);
    // Draws a new frame at each call, so that the sort orders set just before it count. The margin
    // of 150 rules out a blend of both boards.
    const auto redOnTop = [&] {
        const Color32 middle = Draw().At(100, 100);
        return middle.r > middle.g + 150;
    };
    struct Case {
        int nearerOrder;
        int fartherOrder;
        bool nearerOnTop;
    };
    // Equal orders leave it to distance. With 0 and 1 the board at 10 m covers the one at 6 m, and
    // with 2 and 1 order and distance agree.
    for (const Case& test : {Case{0, 0, true}, Case{0, 1, false}, Case{2, 1, true}}) {
        nearer->sortOrder = test.nearerOrder;
        farther->sortOrder = test.fartherOrder;
        EXPECT_EQ(redOnTop(), test.nearerOnTop) << test.nearerOrder << " near, " << test.fartherOrder << " far";
    }
}

} // namespace
} // namespace tolvane
