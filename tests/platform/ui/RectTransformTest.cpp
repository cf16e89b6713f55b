/*
 * Checks the geometry of UI elements: where anchors, pivot and offsets place a rectangle, how
 * canvas scaling, object scale and rotation change it, and how canvas order decides hits. The
 * tests create elements in a UiScene of a given screen size, set fields on the RectTransform and
 * read the result in screen pixels, with the origin at the lower left. ScreenRect() gives the
 * upright layout; a rotation shows only in the corners of drawn quads, in TurnedPoint() and in
 * raycasts. The parameterised layout and scaling cases state their expected numbers in tables.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"

namespace db::test {
namespace {

// Compares to a thousandth of a pixel, since the layout is computed in floats and need not match
// exactly.
void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

// One placement: the inputs of a RectTransform, the screen it is laid out on, and the lower-left
// corner and size expected in pixels. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::ivec2 screen;
    glm::vec2 expectMin, expectSize;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesTheRectangleOnTheScreen) {
    const LayoutCase& c = GetParam();
    UiScene ui(c.screen);
    GameObject& o = ui.Element("e", c.anchoredPosition, c.sizeDelta);
    auto& r = *o.GetComponent<RectTransform>();
    // Anchors and pivot are set after the element exists, so ScreenRect() has to reflect the
    // current fields and not those at creation.
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    ExpectRect(r.ScreenRect(), c.expectMin, c.expectSize);
}

// The anchors span a part of the parent, sizeDelta is added to that span, and the pivot is placed
// at the anchor point plus anchoredPosition. In bottom_bar_portrait the anchors span 720, so the
// width is 720 - 40 = 680; the pivot sits at x = 360, and 360 - 340 gives the left edge 20. In
// top_right_portrait the pivot is at (710, 1260), and taking off 100 × 50 gives (610, 1210).
INSTANTIATE_TEST_SUITE_P(
    PortraitAndLandscape, Layout,
    ::testing::Values(
        // Centred, fixed size: the middle of either screen.
        LayoutCase{"centre_portrait", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {720, 1280}, {260, 590}, {200, 100}},
        LayoutCase{"centre_landscape", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {1280, 720}, {540, 310}, {200, 100}},
        // Top-right corner with the pivot in the corner and an inset.
        LayoutCase{"top_right_portrait", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {720, 1280}, {610, 1210}, {100, 50}},
        LayoutCase{"top_right_landscape", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1280, 720}, {1170, 650}, {100, 50}},
        // A bar stretched across the bottom: width follows the screen.
        LayoutCase{"bottom_bar_portrait", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-40, 60}, {720, 1280}, {20, 10}, {680, 60}},
        LayoutCase{"bottom_bar_landscape", {0, 0}, {1, 0}, {.5f, 0}, {0, 10}, {-40, 60}, {1280, 720}, {20, 10}, {1240, 60}},
        // Full stretch with insets.
        LayoutCase{"fill_portrait", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {720, 1280}, {10, 10}, {700, 1260}},
        // Pivot at the lower left moves the rectangle, not the anchor point.
        LayoutCase{"pivot_lower_left", {.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}, {720, 1280}, {360, 640}, {100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, ChildrenLayOutInTheirParent) {
    UiScene ui({720, 1280});
    GameObject& panel = ui.Element("panel", {0, 0}, {400, 600});
    GameObject& child = ui.Element("child", {0, 0}, {0, 0}, &panel);
    auto& r = *child.GetComponent<RectTransform>();
    // The panel covers (160, 340) to (560, 940). These anchors take its full width and upper half,
    // so the child starts at y = 340 + 300 = 640.
    r.anchorMin = {0, 0.5f};
    r.anchorMax = {1, 1};
    ExpectRect(r.ScreenRect(), {160, 640}, {400, 300});
}

TEST(RectTransform, OffsetsAndStretchAgree) {
    UiScene ui({720, 1280});
    auto& r = *ui.Element("e", {0, 0}, {100, 100}).GetComponent<RectTransform>();
    // The arguments are insets from the lower-left and upper-right edges. OffsetMax() is measured
    // from the upper-right anchor, so its insets come back negative. The size is 720 - 10 - 30 =
    // 680 by 1280 - 20 - 40 = 1220.
    r.Stretch({10, 20}, {30, 40});
    EXPECT_EQ(r.OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(r.OffsetMax(), glm::vec2(-30, -40));
    ExpectRect(r.ScreenRect(), {10, 20}, {680, 1220});
}

TEST(RectTransform, ScaleShrinksAboutThePivotAndCarriesToChildren) {
    UiScene ui({720, 1280});
    GameObject& panel = ui.Element("panel", {0, 0}, {200, 200});
    // The pivot is the centre (360, 640) and stays put while the 200-unit sides shrink to 100
    // pixels.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(panel.GetComponent<RectTransform>()->ScreenRect(), {310, 590}, {100, 100});
    GameObject& child = ui.Element("child", {50, 0}, {20, 20}, &panel);
    // 50 units right of the centre at half scale is 25 pixels; the 20-unit box is 10 pixels.
    ExpectRect(child.GetComponent<RectTransform>()->ScreenRect(), {380, 635}, {10, 10});
}

struct ScalerCase {
    glm::ivec2 screen;
    // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
    float match;
    float expectScale;
};

class CanvasScaler : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScaler, FitsTheReferenceResolution) {
    const ScalerCase& c = GetParam();
    UiScene ui(c.screen);
    ui.canvas->referenceResolution = {720, 1280};
    ui.canvas->matchWidthOrHeight = c.match;
    // The blend works on logarithms: at 0.5 the ratios 1280/720 and 720/1280 multiply to 1, so the
    // scale is exactly 1. A plain average would give about 1.17.
    EXPECT_NEAR(ui.canvas->ScaleFactor(), c.expectScale, 1e-4f);
    // A 100-unit box is 100 × scale pixels, centred.
    auto& r = *ui.Element("e", {0, 0}, {100, 100}).GetComponent<RectTransform>();
    EXPECT_NEAR(r.ScreenRect().size.x, 100 * c.expectScale, 1e-3f);
    EXPECT_NEAR(r.ScreenRect().Center().x, c.screen.x / 2.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaler,
                         ::testing::Values(ScalerCase{{720, 1280}, 0.5f, 1.0f},   // the reference itself
                                           ScalerCase{{1440, 2560}, 0.5f, 2.0f},  // twice as large
                                           ScalerCase{{1280, 720}, 0.0f, 1280.0f / 720.0f},  // width wins
                                           ScalerCase{{1280, 720}, 1.0f, 720.0f / 1280.0f},  // height wins
                                           ScalerCase{{1280, 720}, 0.5f, 1.0f}));  // log blend cancels

TEST(Canvas, SortingOrderDecidesDrawingAndHitOrder) {
    UiScene ui({720, 1280});
    GameObject& back = ui.scene.CreateObject("Back");
    back.AddComponent<RectTransform>();
    // This object has no parent, so its canvas is a second root beside the scene's own. Its order
    // is set above the other's although both draw in the same place.
    auto& backCanvas = back.AddComponent<Canvas>();
    backCanvas.sortingOrder = 5;
    ui.canvas->sortingOrder = 1;
    std::vector<Canvas*> sorted;
    // Sorted in ascending order: the canvas drawn last, and so on top, comes last.
    Canvas::SortedRootCanvases(ui.scene, sorted);
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0], ui.canvas);
    EXPECT_EQ(sorted[1], &backCanvas);

    Image& low = ui.AddImage("low", {0, 0}, {100, 100});
    GameObject& highObject = ui.scene.CreateObject("high", &back);
    highObject.AddComponent<RectTransform>().sizeDelta = {100, 100};
    Image& high = highObject.AddComponent<Image>();
    // Both boxes cover the middle of the screen, so the canvas order of 5 against 1 decides. Once
    // that canvas is disabled, its image no longer takes the hit and the lower one does.
    EXPECT_EQ(EventSystem::Raycast({360, 640}), &high);
    backCanvas.SetEnabled(false);
    EXPECT_EQ(EventSystem::Raycast({360, 640}), &low);
}

} // namespace
} // namespace db::test

#include "platform/core/Math.h"
#include "platform/ui/UiDrawList.h"

namespace db::test {
namespace {

TEST(RectTransform, TurnsAboutThePivotForDrawingAndHitting) {
    UiScene ui({720, 1280});
    // A 400 × 100 bar whose pivot is its left end, in the middle of the screen.
    GameObject& bar = ui.Element("bar", {0, 0}, {400, 100});
    auto& r = *bar.GetComponent<RectTransform>();
    // Moving the pivot to the left end shifts the layout: the bar now reaches from x = 360 to 760
    // instead of lying centred.
    r.pivot = {0, 0.5f};
    Image& image = bar.AddComponent<Image>();
    bar.GetTransform().SetLocalRotation(RotationZ(90));
    // The layout stays upright; the drawing points the bar upwards from its pivot.
    EXPECT_EQ(r.ScreenRect().min, glm::vec2(360, 590));
    UiDrawList list;
    list.Build(ui.scene);
    ASSERT_EQ(list.quads.size(), 1u);
    // Corners run from lower left through lower right and upper right to upper left, as named
    // before the turn. A quarter turn takes an offset (x, y) from the pivot to (-y, x), so the
    // lower left (0, -50) becomes (50, 0), which is (410, 640).
    const glm::vec2 expect[4] = {{410, 640}, {410, 1040}, {310, 1040}, {310, 640}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(list.quads[0].corners[i].x, expect[i].x, 1e-3f) << i;
        EXPECT_NEAR(list.quads[0].corners[i].y, expect[i].y, 1e-3f) << i;
    }
    // The turned bar covers x 310 to 410 and y 640 to 1040. The second point lies inside the
    // upright layout only, so hits must follow the drawing.
    EXPECT_EQ(EventSystem::Raycast({360, 1000}), &image); // on the turned bar
    EXPECT_EQ(EventSystem::Raycast({700, 640}), nullptr);  // where it lay upright
}

TEST(RectTransform, ChildrenTurnWithTheirParent) {
    UiScene ui({720, 1280});
    // A parent of zero size still has a pivot, here the middle of the screen, about which its
    // children turn.
    GameObject& rotator = ui.Element("Rotator", {0, 0}, {0, 0});
    GameObject& cover = ui.Element("cover", {100, 0}, {20, 20}, &rotator);
    rotator.GetTransform().SetLocalRotation(RotationZ(180));
    // The upright centre is (460, 640), 100 to the right of the parent's pivot; half a turn puts
    // it 100 to the left, at 260.
    glm::vec2 centre = cover.GetComponent<RectTransform>()->TurnedPoint(UiScene::CenterOf(cover));
    EXPECT_NEAR(centre.x, 260, 1e-3f);
    EXPECT_NEAR(centre.y, 640, 1e-3f);
    // Upright() undoes TurnedPoint(), taking a point on the screen back into the layout.
    glm::vec2 back = cover.GetComponent<RectTransform>()->Upright(centre);
    EXPECT_NEAR(back.x, 460, 1e-3f);
}

} // namespace
} // namespace db::test
