/*
 * Checks a slider from three sides: setting its value in code, dragging it with the pointer, and
 * stepping it with the axes. SliderScene builds the slider with its fill and handle and records
 * each reported change, so tests can compare the value, the notifications and the resulting
 * rectangles. Pointer positions are given relative to the slider's left edge, where 400 pixels
 * span the whole range. A drag needs a frame with the button up over the slider before the one
 * with it down.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/Slider.h"

namespace db::test {
namespace {

// A 400 × 40 slider in the middle of the screen with a fill and a handle area.
struct SliderScene : UiScene {
    // The order of these members matters: fill and area are created under root, and the handle
    // under area.
    GameObject& root = Element("slider", {0, 0}, {400, 40});
    Slider& slider = root.AddComponent<Slider>();
    RectTransform& fill = *Element("fill", {0, 0}, {0, 0}, &root).GetComponent<RectTransform>();
    GameObject& area = Element("area", {0, 0}, {400, 40}, &root);
    RectTransform& handle = *Element("handle", {0, 0}, {20, 40}, &area).GetComponent<RectTransform>();
    std::vector<float> changes;

    SliderScene() {
        root.AddComponent<Image>();
        fill.GetGameObject().AddComponent<Image>();
        fill.anchorMin = {0, 0};
        fill.anchorMax = {0, 1};
        // With no size of its own, the fill is exactly as wide as the span of its anchors, which
        // starts at zero.
        fill.sizeDelta = {0, 0};
        slider.fillRect = &fill;
        slider.handleRect = &handle;
        // The listener holds this scene's address, so a SliderScene must not be copied or moved.
        slider.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    float Left() const { return root.GetComponent<RectTransform>()->ScreenRect().min.x; }
    float MidY() const { return root.GetComponent<RectTransform>()->ScreenRect().Center().y; }
};

TEST(Slider, ValueIsClampedRoundedAndReported) {
    SliderScene s;
    s.slider.minValue = 0;
    s.slider.maxValue = 10;
    s.slider.SetValue(12);
    EXPECT_EQ(s.slider.Value(), 10);
    s.slider.SetValue(-3);
    EXPECT_EQ(s.slider.Value(), 0);
    s.slider.wholeNumbers = true;
    // 3.6 rounds to the nearest whole number, 4, and is not cut down to 3.
    s.slider.SetValue(3.6f);
    EXPECT_EQ(s.slider.Value(), 4);
    s.slider.SetValue(4.2f); // rounds to the same value: no change reported
    EXPECT_EQ(s.changes, (std::vector<float>{10, 0, 4}));
    // The value does change, as the 0.7 below shows (7 of 0 to 10), but the listener hears
    // nothing.
    s.slider.SetValueWithoutNotify(7);
    EXPECT_EQ(s.changes.size(), 3u);
    EXPECT_NEAR(s.slider.NormalizedValue(), 0.7f, 1e-6f);
}

TEST(Slider, FillAndHandleFollowTheValue) {
    SliderScene s;
    s.slider.SetValue(0.25f);
    // A quarter of the 400-pixel width.
    EXPECT_NEAR(s.fill.ScreenRect().size.x, 100, 1e-3f);
    EXPECT_NEAR(s.handle.ScreenRect().Center().x, s.Left() + 100, 1e-3f);
    // From right to left the fill is anchored at the right end, so at 0.5 it begins 200 pixels in,
    // not at the left edge.
    s.slider.direction = Slider::Direction::RightToLeft;
    s.slider.SetValue(0.5f);
    EXPECT_NEAR(s.fill.ScreenRect().min.x, s.Left() + 200, 1e-3f);
}

TEST(Slider, FollowsAPointerDrag) {
    SliderScene s;
    s.PointerTo({s.Left() + 100, s.MidY()}, false);
    // The press alone already sets the value, 100 / 400 = 0.25, before the pointer moves.
    s.PointerTo({s.Left() + 100, s.MidY()}, true);
    EXPECT_NEAR(s.slider.Value(), 0.25f, 1e-4f);
    s.PointerTo({s.Left() + 300, s.MidY() + 200}, true); // off the slider vertically: still dragging
    EXPECT_NEAR(s.slider.Value(), 0.75f, 1e-4f);
    s.PointerTo({s.Left() + 900, s.MidY()}, true); // past the end: clamped
    EXPECT_EQ(s.slider.Value(), 1.0f);
    s.PointerTo({s.Left() + 900, s.MidY()}, false);
    s.PointerTo({s.Left(), s.MidY()}, false); // released: moving no longer drags
    EXPECT_EQ(s.slider.Value(), 1.0f);
}

TEST(Slider, LeftAndRightStepTheValueUpAndDownNavigate) {
    SliderScene s;
    Button& below = s.AddButton("below", {0, -200});
    s.slider.SetValue(0.5f);
    s.slider.Select();
    // One step is a tenth of the range: 0.5 to 0.6, then twice back to 0.4.
    s.Tap("Horizontal", 1);
    EXPECT_NEAR(s.slider.Value(), 0.6f, 1e-5f);
    s.Tap("Horizontal", -1);
    s.Tap("Horizontal", -1);
    EXPECT_NEAR(s.slider.Value(), 0.4f, 1e-5f);
    // A horizontal slider has no use for vertical moves, so they pass on to navigation.
    s.Tap("Vertical", -1);
    EXPECT_EQ(s.events->CurrentSelectedGameObject(), &below.GetGameObject());

    s.slider.wholeNumbers = true;
    s.slider.maxValue = 5;
    s.slider.SetValue(2);
    // With whole numbers the step is 1; a tenth of this range would be just 0.5.
    s.slider.OnMove(MoveDirection::Right);
    EXPECT_EQ(s.slider.Value(), 3);
}

TEST(Slider, DisabledSliderIgnoresTheDrag) {
    SliderScene s;
    s.slider.interactable = false;
    s.PointerTo({s.Left() + 300, s.MidY()}, false);
    // On an active slider this press would give 0.75.
    s.PointerTo({s.Left() + 300, s.MidY()}, true);
    EXPECT_EQ(s.slider.Value(), 0.0f);
}

} // namespace
} // namespace db::test
