/*
 * Checks how an orthographic camera converts between world, viewport and pixel positions, and
 * which camera counts as the main one. Every test starts with one tagged camera at (2, -10), half
 * height 8, and a render size of 720 x 1280, so the view is 9 units wide and 16 high. Tests then
 * change the camera, its tag or the render size and ask again, which shows up answers kept for too
 * long.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"

namespace db {
namespace {

struct CameraTest : ::testing::Test {
    Scene scene;
    Camera* cam = nullptr;
    void SetUp() override {
        // The render size belongs to Camera as a whole, not to one instance, so a test that
        // changes it would affect the next one without this.
        Camera::SetRenderSize({720, 1280});
        GameObject& o = scene.CreateObject("Main Camera");
        o.SetTag("MainCamera");
        o.GetTransform().SetPosition({2.0f, -10.0f, -10.0f});
        cam = &o.AddComponent<Camera>();
        cam->orthographicSize = 8.0f;
    }
};

TEST_F(CameraTest, AspectFollowsTheRenderSize) {
    EXPECT_FLOAT_EQ(cam->Aspect(), 720.0f / 1280.0f);
    Camera::SetRenderSize({1280, 720});
    EXPECT_FLOAT_EQ(cam->Aspect(), 1280.0f / 720.0f);
    // The half height stays at 8 and only the width follows the aspect: 4.5 before, about 14.2
    // now.
    EXPECT_FLOAT_EQ(cam->HalfExtents().x, 8.0f * 1280.0f / 720.0f);
}

TEST_F(CameraTest, ViewportCornersAndCentre) {
    const float w = 8.0f * 720.0f / 1280.0f;
    struct Case { glm::vec3 world; glm::vec2 viewport; };
    const Case cases[] = {
        {{2.0f, -10.0f, 0.0f}, {0.5f, 0.5f}},
        {{2.0f - w, -18.0f, 0.0f}, {0.0f, 0.0f}},
        {{2.0f + w, -2.0f, 0.0f}, {1.0f, 1.0f}},
        {{2.0f, -2.0f, 0.0f}, {0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        glm::vec3 v = cam->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5f);
        // The camera stands at z = -10 and the cases lie at z = 0, hence the depth of 10.
        glm::vec3 back = cam->ViewportToWorldPoint({c.viewport, 10.0f});
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
}

// The camera keeps what it needs of its placement between conversions: turning or moving it
// afterwards must still show.
TEST_F(CameraTest, ConversionsFollowTheCameraTurnedOrMovedAfterwards) {
    const float w = 8.0f * 720.0f / 1280.0f;
    const glm::vec3 above{2.0f, -6.0f, 0.0f};
    glm::vec3 v = cam->WorldToViewportPoint(above);
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    // Four units above the centre of a view 16 high: 0.5 + 4/16.
    EXPECT_NEAR(v.y, 0.75f, 1e-5f);

    // A quarter turn to the left puts what is above the camera on its right.
    cam->GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    v = cam->WorldToViewportPoint(above);
    // The same four units now count against the width of 9: 0.5 + 4/9, about 0.94.
    EXPECT_NEAR(v.x, 0.5f + 4.0f / (2.0f * w), 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);

    cam->GetTransform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    cam->GetTransform().SetPosition({2.0f, -2.0f, -10.0f});
    v = cam->WorldToViewportPoint(above);
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    // The camera is now four units above the point: 0.5 - 4/16.
    EXPECT_NEAR(v.y, 0.25f, 1e-5f);
}

TEST_F(CameraTest, ScreenPixelsHaveTheirOriginBottomLeft) {
    glm::vec3 s = cam->WorldToScreenPoint({2.0f, -18.0f, 0.0f});
    EXPECT_NEAR(s.x, 360.0f, 1e-3f);
    EXPECT_NEAR(s.y, 0.0f, 1e-3f);
    glm::vec3 w = cam->ScreenToWorldPoint({720.0f, 1280.0f, 0.0f});
    EXPECT_NEAR(w.y, -2.0f, 1e-4f);
    EXPECT_NEAR(w.x, 2.0f + 8.0f * 720.0f / 1280.0f, 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndForgetsDisabledOnes) {
    GameObject& other = scene.CreateObject("Other");
    Camera& second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), cam);
    cam->SetEnabled(false);
    // The second camera has no tag, so it is chosen only once the tagged one is disabled.
    EXPECT_EQ(Camera::Main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), cam);
}

TEST_F(CameraTest, MainFollowsTagsChangedAfterItWasAsked) {
    GameObject& other = scene.CreateObject("Other");
    Camera& second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), cam);
    cam->GetGameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), cam); // no camera tagged: the first enabled one
    other.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &second);
    scene.Destroy(other);
    // A frame runs before asking again, so the check does not depend on whether Destroy acts at
    // once or later.
    scene.Frame(0.0f);
    EXPECT_EQ(Camera::Main(), cam);
}

TEST_F(CameraTest, ViewProjectionPutsTheViewIntoClipSpace) {
    // 0.5625 is 720/1280, so this is the view's top right corner, (6.5, -2), which must land on
    // (1, 1).
    glm::vec4 corner = cam->ViewProjection() * glm::vec4(2.0f + 8.0f * 0.5625f, -2.0f, 0.0f, 1.0f);
    EXPECT_NEAR(corner.x / corner.w, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y / corner.w, 1.0f, 1e-5f);
}

} // namespace
} // namespace db
