/*
 * Checks where a laid-out canvas puts its boxes, what the painter makes of them, and how much work
 * a frame of layout costs. A test builds a small tree through ui, calls Show and, after changing
 * the tree, mostly runs frames before it reads positions, since the layout catches up in a frame.
 * Sizes and offsets are given in canvas units, but boxes are compared in screen pixels with y
 * pointing up, so the two agree only at a scale of 1. The drawing tests paint through the
 * fixture's atlas and mesh and look at the resulting batches.
 */
#include "engine/canvas/CanvasTree.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/GlyphAtlas.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/TreeField.h"
#include "engine/render/Screen.h"
#include "support/CanvasTest.h"

namespace tolvane {
namespace {

using namespace kit;

class CanvasLayoutTest : public CanvasTest {
protected:
    // The canvas's scale is already applied here, so a box 200 wide measures 100 at half scale.
    // With y up, the rectangle's y is its bottom edge and Max().y its top.
    static Rect BoxOf(const Box& box) { return box.GetRect().ScreenRect(); }

    // Paints the tree as it stands into the fixture's one mesh and returns a reference to it. The
    // next call fills the same mesh again, so copy out whatever must be compared across two
    // paints.
    const CanvasMesh& Paint() {
        CanvasTree::PaintScreen(_mesh, _atlas);
        return _mesh;
    }

private:
    GlyphAtlas _atlas;
    CanvasMesh _mesh{true};
};

TEST_F(CanvasLayoutTest, AnchoredThingsKeepToTheirEdgesOnEveryScreen) {
    // At counts its offset inwards from the anchored corner: the box spans 240 to 40 units from
    // the right edge and 120 to 20 from the top.
    const auto corner = ui.Shape("corner", Color::White).Size(200, 100).At(TopRight, 40, 20);
    Show();
    // The expected scale is the smaller of width / 1920 and height / 1080. 2560x1080 gives 1.33
    // and 1, so 1; 960x720 gives 0.5 and 0.67, so 0.5. The height decides on the first of these
    // and the width on the second.
    for (const auto& [screen, scale] : {std::pair{Vec2(960, 540), 0.5f}, {{2560, 1080}, 1.0f}, {{960, 720}, 0.5f}}) {
        Screen::SetSize(screen);
        RunFrames();
        EXPECT_EQ(BoxOf(corner), Rect::FromMinMax(screen - Vec2(240, 120) * scale, screen - Vec2(40, 20) * scale));
    }
}

TEST_F(CanvasLayoutTest, TheRectangleAndTheTransformMoveEachOther) {
    const auto left = ui.Group("left").Size(400, 400).At(BottomLeft, 0, 0);
    const auto right = ui.Group("right").Size(600, 600).At(BottomRight, 0, 0);
    const auto box = left.Shape("box", Color::White).At(TopLeft, 10, 10);
    Show();
    Transform& transform = box.Object().GetTransform();
    // The transform sits at the box's top left corner, where it is anchored: 10 from the left and
    // 400 - 10 = 390 up.
    EXPECT_EQ(transform.Position(), Vec3(10, 390, 0));

    // A move made through the transform has to come back as an anchored position. That has y up as
    // well, so 10 below the top edge reads as -10, while 10 + 5 gives 15.
    transform.SetLocalPosition(transform.LocalPosition() + Vec3(5, 0, 0));
    RunFrames();
    EXPECT_EQ(box.GetRect().AnchoredPosition(), Vec2(15, -10));

    // With the world pose kept, the box stays where it is on the screen and its place relative to
    // the anchor has to be worked out anew against the right group.
    box.Object().SetParent(&right.Object(), SceneObject::Keep::WorldPose);
    RunFrames();
    EXPECT_EQ(transform.Position(), Vec3(15, 390, 0));

    // Moved while hidden, it hears of its new parent only when it shows again, and then keeps to its anchors there:
    // 15 - x from the right group's top left is as far from the left group's.
    const float rightStart = BoxOf(right).x;
    box.Object().SetActive(false);
    box.Object().SetParent(&left.Object(), SceneObject::Keep::LocalPose);
    RunFrames();
    box.Object().SetActive(true);
    RunFrames();
    // The height follows in the same way: 390 lies 210 below the right group's top at 600, and 210
    // below the left group's top at 400 is 190.
    EXPECT_EQ(transform.Position(), Vec3(15 - rightStart, 190, 0));
}

TEST_F(CanvasLayoutTest, ARowFollowsItsChildrenAsTheyComeGoAndChangePlaces) {
    const auto row = ui.Row("row", 10).Pad(5, 0).At(BottomLeft, 0, 0);
    const auto a = row.Shape("a", Color::White).Size(100, 40);
    const auto b = row.Shape("b", Color::White).Size(50, 20);
    Show();
    // The padding of 5 counts at both ends: 5 + 100 + 10 + 50 + 5 = 170. The tallest child gives
    // the height of 40, and b, 20 high, is centred in it at 10.
    EXPECT_EQ(BoxOf(row), (Rect{0, 0, 170, 40}));
    EXPECT_EQ(BoxOf(b), (Rect{115, 10, 50, 20}));

    // Places follow the order of siblings. The copy is appended after a, so the row reads b, a,
    // copy: 5, then 5 + 50 + 10 = 65, then 65 + 100 + 10 = 175.
    a.Object().SetAsLastSibling();
    const Box copy(Instantiate(b.Object(), {.parent = &row.Object()}));
    RunFrames();
    EXPECT_EQ(Vec3(BoxOf(b).x, BoxOf(a).x, BoxOf(copy).x), Vec3(5, 65, 175));

    // A hidden child and a destroyed one must both give up their room and their spacing. Only the
    // copy is left, 5 + 50 + 5 = 60 wide, and it has to survive the end of the object it was
    // copied from.
    a.Object().SetActive(false);
    b.Object().Destroy();
    RunFrames(2);
    EXPECT_EQ(BoxOf(row), (Rect{0, 0, 60, 20}));
}

TEST_F(CanvasLayoutTest, SpareRoomIsSharedAndAWrappedTextMakesItsColumnTaller) {
    const auto column = ui.Column("column", 0).Width(400).At(TopLeft, 0, 0);
    const auto text = column.Paragraph("text", "Short");
    const auto row = column.Row("row", 0);
    const auto third = row.SecondaryButton("third", "A long caption").Grow();
    const auto rest = row.SecondaryButton("rest", "No").Grow(3);
    Show();
    // The whole 400 is split 1 to 3 by the Grow weights. The longer caption of the first button
    // earns it nothing extra.
    EXPECT_EQ(Vec2(BoxOf(third).width, BoxOf(rest).width), Vec2(100, 300));
    // Measured before the text changes, since the box is laid out anew afterwards.
    const float oneLine = BoxOf(text).height;

    text->SetText("A text that is far too long for a single line of this column");
    RunFrames();
    EXPECT_GT(BoxOf(text).height, 2 * oneLine);
    // The row has to move down as the text above it grows: its top meets the text's bottom, and
    // its own bottom stays the column's.
    EXPECT_NEAR(BoxOf(row).Max().y, BoxOf(text).y, 0.01f);
    EXPECT_NEAR(BoxOf(column).y, BoxOf(row).y, 0.01f);
}

/// However small the window, no text is drawn under a readable size: a small caption is set larger there, and its row
/// makes room for it, and so is a letter that a tag sets small. On larger screens the texts keep their sizes, and come
/// back to them after a resize.
TEST_F(CanvasLayoutTest, NoTextIsShownTooSmallToReadAndItsRowMakesRoomForIt) {
    const auto row = ui.Row("row", 0).At(TopLeft, 0, 0);
    const auto caption = row.Text("caption", "GEAR", Role::Caption).FontSize(13.0f);
    const auto number = row.Text("number", "73", Role::Number).FontSize(80.0f);
    const auto times = row.Text("times", "<size=20>x</size>5", Role::Number).FontSize(30.0f);
    Show();
    // Glyph sizes are in canvas units, so the scale turns them into pixels. The first glyph of the
    // tagged text is the small x, as the tag itself yields none, and the last is the 5.
    const auto pixelsAnEm = [](const Label& text, float scale) { return text.Layout().Glyphs().front().size * scale; };
    // The least size is 8 pixels. At 640x360 the scale is 1/3, so 13 would give 4.3 and the tagged
    // 20 would give 6.7, and both are raised; at 1280x720 they come to 8.7 and 13.3 and are left
    // alone. The first size is repeated at the end to show that nothing raised stays raised.
    for (const IVec2& screen : {IVec2(1920, 1080), IVec2(1280, 720), IVec2(640, 360), IVec2(1920, 1080)}) {
        SCOPED_TRACE(fmt::format("{}x{}", screen.x, screen.y));
        Screen::SetSize(screen);
        RunFrames();
        const float scale = static_cast<float>(screen.y) / 1080.0f;
        EXPECT_NEAR(pixelsAnEm(*caption, scale), std::max(13.0f * scale, 8.0f), 0.01f);
        EXPECT_NEAR(pixelsAnEm(*number, scale), 80.0f * scale, 0.01f);
        EXPECT_NEAR(pixelsAnEm(*times, scale), std::max(20.0f * scale, 8.0f), 0.01f) << "the small x";
        EXPECT_NEAR(times->Layout().Glyphs().back().size * scale, 30.0f * scale, 0.01f);
        // The layout's size is in canvas units and the box in pixels, hence the scale on one side
        // only.
        EXPECT_LE(caption->Layout().Size().x * scale, BoxOf(caption).width + 0.1f) << "the caption spills";
        EXPECT_LE(BoxOf(caption).Max().x, BoxOf(number).x + 0.01f) << "the caption runs into the number";
    }
}

TEST_F(CanvasLayoutTest, AColumnStretchesItsChildrenButNotOneGivenAWidth) {
    const auto column = ui.Column("column", 10).At(Center);
    const auto spinner = column.Spinner("spinner", 96);
    const auto line = column.Shape("line", Color::White).Height(4);
    column.Text("status", "CONNECTING TO THE SERVER...", Role::Heading);
    Show();
    const float width = BoxOf(column).width;
    // The status text sets the column's width. It has to be well over the spinner's 96, or a
    // stretched spinner could not be told from one that kept its size.
    ASSERT_GT(width, 300.0f);
    EXPECT_EQ(BoxOf(line).width, width) << "a child of no width is as wide as its column";
    EXPECT_EQ(BoxOf(spinner).Size(), Vec2(96, 96)) << "the ring stays round";
    EXPECT_FLOAT_EQ(BoxOf(spinner).Center().x, BoxOf(column).Center().x);
    // The turning arc is the ring's fill, as big as the ring and turning about its centre: on a round ring it stays
    // on the ring at every angle.
    const CanvasRect& arc = *spinner.Object().Find("Fill")->GetComponent<CanvasRect>();
    EXPECT_EQ(arc.LocalRect().Size(), Vec2(96, 96));
    EXPECT_NEAR(glm::distance(arc.ScreenRect().Center(), BoxOf(spinner).Center()), 0.0f, 0.01f);
}

TEST_F(CanvasLayoutTest, AGridFillsRowsFromTheTopLeft) {
    const auto grid = ui.Grid("grid", 2, {100, 50}, 10).At(BottomLeft, 0, 0);
    const std::array cells{grid.Tile("a"), grid.Tile("b"), grid.Tile("c")};
    Show();
    // Two columns of 100 and a gap of 10, over two rows of 50 with the same gap, make the grid 110
    // high. The second cell therefore starts at x 110 and y 60, and the third begins the lower row
    // at the grid's origin.
    EXPECT_EQ(BoxOf(cells[1]), (Rect{110, 60, 100, 50}));
    EXPECT_EQ(BoxOf(cells[2]), (Rect{0, 0, 100, 50}));
}

TEST_F(CanvasLayoutTest, DrawsAreMergedUnlessThatWouldChangeWhatIsOnTop) {
    const auto row = ui.Row("row");
    for (int i = 0; i < 6; ++i) {
        row.SecondaryButton("button", "Go", "play");
    }
    // Made after the row, so it is drawn over the buttons. It starts hidden to give a count of
    // batches without it first.
    const auto cover = ui.Shape("cover", Color::Red).Size(400, 40).Inactive();
    Show();
    EXPECT_EQ(Paint().Batches().size(), 2u);

    // No frame is run in between: the painter itself has to notice that the cover is shown. It
    // must end up in a last batch of its own, because merging it into an earlier one would put it
    // beneath things it should hide.
    cover.Object().SetActive(true);
    const CanvasMesh& mesh = Paint();
    ASSERT_EQ(mesh.Batches().size(), 3u);
    EXPECT_EQ(mesh.Vertices()[mesh.Batches().back().indices[0]].color, Color32(Color::Red));
}

TEST_F(CanvasLayoutTest, AFillCoversItsShareFromItsOrigin) {
    const auto image = ui.Shape("image", Color::White).Size(200, 200).At(BottomLeft, 0, 0);
    image->type = ImageType::Filled;
    Show();
    // Each case pairs a fill with the part of the 200 by 200 image it should cover. A quarter
    // filled horizontally from origin 1 is the 50 at the right, from 150 to 200; half filled
    // vertically from origin 0 is the lower 100.
    const std::pair<ImageFill, Rect> cases[] = {
        {{0.25f, FillMethod::Horizontal, 1}, {150, 0, 50, 200}},
        {{0.5f, FillMethod::Vertical, 0}, {0, 0, 200, 100}},
        {{0.25f, FillMethod::Radial, 2, true}, {100, 100, 100, 100}},
        {{0.5f, FillMethod::Radial, 1, false}, {0, 100, 200, 100}},
    };
    for (const auto& [fill, expected] : cases) {
        image->fill = fill;
        const Rect covered = Paint().Batches()[0].covered[0];
        // The distances of both corners are added, so together they may be off by less than 5
        // pixels.
        EXPECT_LT(glm::distance(covered.Min(), expected.Min()) + glm::distance(covered.Max(), expected.Max()), 5.0f);
    }
}

/// The canvas's walk of each frame passes by every branch where nothing changed, and must still catch up with every
/// kind of change: each row changes something, and the layout must then be what a walk of everything makes of it.
TEST_F(CanvasLayoutTest, ALayoutFollowsEveryKindOfChangeAndAnUnchangedTreeCostsNoWalk) {
    const auto row = ui.Row("row", 10).At(BottomLeft, 0, 0);
    const auto label = row.Text("label", "GEAR", Role::Caption);
    const auto b = row.Shape("b", Color::White).Size(50, 20);
    const auto c = row.Shape("c", Color::White).Size(30, 20);
    const auto other = ui.Row("other", 10).At(TopLeft, 0, 0);
    other.Shape("d", Color::White).Size(40, 40);
    const auto corner = ui.Shape("corner", Color::White).Size(60, 60).At(TopRight, 20, 20);
    const auto shelf = ui.Group("shelf").Size(400, 200).At(Center).With<FadeGroup>();
    const auto shelfRow = shelf.Row("shelfRow", 10).At(BottomLeft, 0, 0);
    const auto shelfText = shelfRow.Text("shelfText", "ONE", Role::Caption);
    const auto shelfEnd = shelfRow.Shape("shelfEnd", Color::White).Size(20, 20);
    const auto holder = ui.Group("holder").Size(200, 100).At(BottomRight, 0, 0);
    const auto dot = holder.Shape("dot", Color::White).Size(10, 10).At(TopLeft, 10, 10);
    const auto column = ui.Column("column", 0).Width(300).At(Top);
    const auto line = column.Shape("line", Color::White).Height(10);
    // The shelf's text is not watched itself; shelfEnd stands after it in the row and moves when
    // the text grows. The line does the same for its column's width.
    const std::array boxes{&row.GetRect(),    &label.GetRect(),  &b.GetRect(),        &c.GetRect(),
                           &other.GetRect(),  &corner.GetRect(), &shelfRow.GetRect(), &shelfEnd.GetRect(),
                           &holder.GetRect(), &dot.GetRect(),    &line.GetRect()};
    const auto places = [&] {
        std::vector<Rect> found;
        for (const CanvasRect* rect : boxes) {
            found.push_back(rect->ScreenRect());
        }
        return found;
    };
    Transform& dotTransform = dot.GetRect().GetTransform();
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes build on one another, in this order: b can be shown only because it was hidden
    // before, and c stays in the other row for the rest of the test.
    const Change changes[]{
        {"a text", [&] { label->SetText("A LONGER GEAR"); }},
        {"a size", [&] { column.GetRect().SetLength(Axis::Horizontal, 500); }},
        {"hidden", [&] { b.Object().SetActive(false); }},
        {"shown", [&] { b.Object().SetActive(true); }},
        {"another parent", [&] { c.Object().SetParent(&other.Object()); }},
        {"the screen's size", [&] { Screen::SetSize({1280, 720}); }},
        {"a text of a branch faded out of the walk",
         [&] {
             // With no alpha and no pointer to catch, the branch drops out of the walk. The text
             // changes during that time, so the layout has to make up for it once the branch is
             // visible again.
             shelf->alpha = 0.0f;
             shelf->catchesPointer = false;
             RunFrames();
             shelfText->SetText("ONE TWO THREE");
             RunFrames();
             shelf->alpha = 1.0f;
             shelf->catchesPointer = true;
         }},
        {"its parent resized after a move from outside",
         [&] {
             // The frame in between lets the layout take in the move before the parent grows.
             // Holder is anchored at the right, so its left edge goes 100 further left, and the
             // dot must follow with its new offset of 15 instead of the old 10.
             dotTransform.SetLocalPosition(dotTransform.LocalPosition() + Vec3(5, 0, 0));
             RunFrames();
             holder.GetRect().SetSizeDelta({300, 100});
         }},
    };
    Show();
    RunFrames();
    for (const Change& change : changes) {
        const std::vector<Rect> before = places();
        change.make();
        RunFrames();
        const std::vector<Rect> after = places();
        EXPECT_NE(after, before) << change.what << " changed nothing";
        // The places found by the sparing walk are held against those of a full one. A difference
        // means that a change failed to mark some branch it affects.
        TreeChanges::Note(); // walks everything
        RunFrames();
        EXPECT_EQ(places(), after) << change.what;
    }
    EXPECT_EQ(dot.GetRect().AnchoredPosition(), Vec2(15, -10)) << "the move from outside was kept from its anchors";

    const std::uint64_t unchanged = CanvasTree::LayoutVisits();
    RunFrames(30);
    EXPECT_EQ(CanvasTree::LayoutVisits(), unchanged);

    // One forced walk of everything gives the cost to compare with, and is then subtracted along
    // with the earlier visits.
    TreeChanges::Note();
    RunFrames();
    const std::uint64_t whole = CanvasTree::LayoutVisits() - unchanged;
    for (int frame = 0; frame < 30; ++frame) {
        label->Format("{}", 10 + frame % 10); // as wide every time
        RunFrames();
    }
    // The bound of four visits a frame fits the row as it is by now: c has left it, so there are
    // the canvas, the row, the label and b.
    const std::uint64_t changingText = CanvasTree::LayoutVisits() - unchanged - whole;
    // The canvas, the row, and what the row moves as the text's width changes.
    EXPECT_LE(changingText, 30u * 4u) << "a text that changes costs its own branch, of " << whole;
}

} // namespace
} // namespace tolvane
