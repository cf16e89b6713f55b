// Components that skip their work while what they depend on stays the same must still
// follow every change: the edge anchor when the view or its parents move, the colour
// handler when materials join later or the brightness changes.
#include <cstdint>

#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/gfx/Material.h"
#include "render/AnchorToScreenEdge.h"
#include "render/BackgroundLayer.h"
#include "render/ColorHandler.h"
#include "RenderTestScene.h"

namespace deepbreath {
namespace {

struct AnchorFixture : ::testing::Test {
    // Declared first because the members below are made from it in this order. The half height of
    // 5 gives a half width of 10, so the edges start at x -10 and 10.
    test::RenderScene world{{1000, 500}}; // aspect 2: the view is 20 units wide
    db::GameObject& holder = world.scene.CreateObject("Holder");
    db::GameObject& edge = world.scene.CreateObject("Edge", &holder);
    AnchorToScreenEdge& anchor = edge.AddComponent<AnchorToScreenEdge>();

    float EdgeX() const { return edge.GetTransform().Position().x; }
};

TEST_F(AnchorFixture, FollowsTheViewAndEveryParentMove) {
    anchor.mode = AnchorToScreenEdge::Mode::right;
    anchor.offset = 0.5f;
    // A turned and scaled parent makes the local x differ from the world x, so the anchor has to
    // allow for both to land on 10 + 0.5 = 10.5.
    holder.GetTransform().SetLocalRotation(db::RotationZ(30));
    holder.GetTransform().SetLocalScale(glm::vec3(2));
    world.Frames(1);
    EXPECT_NEAR(EdgeX(), 10.5f, 1e-4f);
    world.Frames(3);
    EXPECT_NEAR(EdgeX(), 10.5f, 1e-4f) << "still in place on frames where nothing moved";

    holder.GetTransform().SetLocalPosition(glm::vec3(3, -7, 0));
    world.Frames(1);
    EXPECT_NEAR(EdgeX(), 10.5f, 1e-4f) << "the parent moved";

    // The edge goes along with the view: -4 + 10 + 0.5 = 6.5.
    world.camera->GetTransform().SetPosition({-4, 0, 0});
    world.Frames(1);
    EXPECT_NEAR(EdgeX(), 6.5f, 1e-4f) << "the view panned";

    // The aspect falls to 1 and the half width to 5: -4 + 5 + 0.5 = 1.5. The size is set through a
    // static call, but each RenderScene sets its own when made.
    db::Camera::SetRenderSize({500, 500});
    world.Frames(1);
    EXPECT_NEAR(EdgeX(), 1.5f, 1e-4f) << "the view narrowed";

    // The offset keeps its sign on the left instead of turning with the edge: -4 - 5 + 0.5 = -8.5.
    anchor.mode = AnchorToScreenEdge::Mode::left;
    world.Frames(1);
    EXPECT_NEAR(EdgeX(), -8.5f, 1e-4f) << "the other edge";

    edge.GetTransform().SetPosition({50, 1, 0});
    world.Frames(1);
    EXPECT_NEAR(EdgeX(), -8.5f, 1e-4f) << "moved away by something else";
    EXPECT_NEAR(edge.GetTransform().Position().y, 1.0f, 1e-4f) << "height stays its own";
}

TEST(BackgroundLayerResting, FollowsTheViewAndEveryParentMove) {
    test::RenderScene world;
    db::GameObject& holder = world.scene.CreateObject("Holder");
    db::GameObject& layerObject = world.scene.CreateObject("Layer", &holder);
    BackgroundLayer& layer = layerObject.AddComponent<BackgroundLayer>();
    // The layer goes against the view by speed and sits at minus depth: for a view at (4, -8) that
    // is x -4 * 0.5 = -2, y 8 * 0.25 = 2 and z -3.
    layer.speed = {0.5f, 0.25f};
    layer.depth = 3.0f;
    auto at = [&] { return layerObject.GetTransform().Position(); };
    world.camera->GetTransform().SetPosition({4, -8, 0});
    world.Frames(2);
    EXPECT_NEAR(at().x, -2.0f, 1e-4f);
    EXPECT_NEAR(at().y, 2.0f, 1e-4f);
    EXPECT_NEAR(at().z, -3.0f, 1e-4f);

    world.camera->GetTransform().SetPosition({4, -12, 0});
    world.Frames(1);
    EXPECT_NEAR(at().y, 3.0f, 1e-4f) << "the view sank";

    // The lambda reads the world position, so the holder's shift of 5 has to be taken out again in
    // the local one.
    holder.GetTransform().SetLocalPosition(glm::vec3(5, 5, 0));
    world.Frames(1);
    EXPECT_NEAR(at().x, -2.0f, 1e-4f) << "the parent moved";
    EXPECT_NEAR(at().y, 3.0f, 1e-4f) << "the parent moved";

    // Sets z to 0 as well, so the depth has to be restored along with x.
    layerObject.GetTransform().SetPosition({50, 50, 0});
    world.Frames(1);
    EXPECT_NEAR(at().x, -2.0f, 1e-4f) << "moved away by something else";
    EXPECT_NEAR(at().z, -3.0f, 1e-4f) << "moved away by something else";
}

// A colour handler whose background is white, so that the brightness alone sets the colours.
ColorHandler& WhiteColorHandler(test::RenderScene& world) {
    ColorHandler& colors = world.scene.CreateObject("Colors").AddComponent<ColorHandler>();
    colors.backgroundColorTop = {1, 1, 1, 1};
    colors.backgroundColorBottom = {1, 1, 1, 1};
    return colors;
}

TEST(ColorHandlerSkipping, MaterialsJoiningLaterGetTheCurrentValues) {
    test::RenderScene world;
    ColorHandler& colors = WhiteColorHandler(world);
    db::Material& first = db::Materials::Add(db::Material("skip-first", "sprite"));
    db::Material& later = db::Materials::Add(db::Material("skip-later", "sprite"));
    colors.AddMaterialToBrightnessControl(&first);
    colors.AddToFogColorOverlay(&first);
    world.Frames(1);
    colors.SetBrightness(0.6f);
    // The second frame has nothing new to apply and must leave the value standing.
    world.Frames(2);
    EXPECT_FLOAT_EQ(first.GetFloat("_GlobalBrightness"), 0.6f);

    // Joins when the handler has already applied 0.6 and is at rest, so the new entry itself has
    // to cause a write.
    colors.AddMaterialToBrightnessControl(&later);
    colors.AddToFogColorOverlay(&later);
    world.Frames(1);
    EXPECT_FLOAT_EQ(later.GetFloat("_GlobalBrightness"), 0.6f);
    EXPECT_FLOAT_EQ(later.GetColor("_OverlayColor").r, 0.6f);

    // Values alone cannot show whether they were written again, so the version is compared across
    // two quiet frames.
    std::uint64_t version = first.Version();
    world.Frames(2);
    EXPECT_EQ(first.Version(), version) << "nothing changed, nothing set";

    colors.SetBrightness(0.3f);
    world.Frames(1);
    EXPECT_FLOAT_EQ(first.GetFloat("_GlobalBrightness"), 0.3f);
    EXPECT_FLOAT_EQ(later.GetFloat("_GlobalBrightness"), 0.3f);
    EXPECT_FLOAT_EQ(first.GetColor("_OverlayColor").r, 0.3f);

    world.camera->GetTransform().SetPosition({0, -50, 0});
    // Entry 0 belongs to the material added first. The factor for a view at y -50 is 0.5, so the
    // alpha comes to 0.4 * 0.5 = 0.2.
    colors.fogColorOverlay[0].intensityDepthAdd = 0.4f;
    world.Frames(1);
    EXPECT_NEAR(first.GetColor("_OverlayColor").a, 0.4f * 0.5f, 1e-5f) << "the view sank";
}

// The overlay colour's place is kept per material: a setting given another material, whose
// properties lie elsewhere, must colour that one's overlay and leave its other properties be.
TEST(ColorHandlerSkipping, OverlayGivenAnotherMaterialColoursThatOne) {
    test::RenderScene world;
    ColorHandler& colors = WhiteColorHandler(world);
    db::Material& first = db::Materials::Add(db::Material("swap-first", "sprite"));
    db::Material& other = db::Materials::Add(db::Material("swap-other", "sprite"));
    // Set before the overlay colour is, so that the colour gets a different place here than in the
    // first material. A write to the place remembered from that one could then land on this value.
    other.SetFloat("_Before", 2.0f);
    colors.AddToFogColorOverlay(&first);
    world.Frames(1);
    colors.SetBrightness(0.6f);
    world.Frames(1);
    EXPECT_FLOAT_EQ(first.GetColor("_OverlayColor").r, 0.6f);

    // Swapped in place, with brightness and view unchanged, so the material is the only sign that
    // the colour must be written.
    colors.fogColorOverlay[0].material = db::AssetRef<db::Material>(&other);
    world.Frames(1);
    EXPECT_FLOAT_EQ(other.GetColor("_OverlayColor").r, 0.6f);
    EXPECT_FLOAT_EQ(other.GetFloat("_Before"), 2.0f);
}

} // namespace
} // namespace deepbreath
