#include "OffscreenGL.h"

#include "platform/gfx/Material.h"
#include "platform/gfx/SortingLayers.h"
#include "platform/gfx/SpriteRenderer.h"

namespace db::testing {
namespace {

class SpriteRender : public OffscreenGL {
protected:
    SpriteRenderer& Square(glm::vec2 at, Color color, float scale = 1.0f) {
        GameObject& o = scene.CreateObject("Square");
        o.GetTransform().SetPosition({at, 0.0f});
        o.GetTransform().SetLocalScale(glm::vec3(scale));
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(&WhiteSprite());
        r.color = color;
        return r;
    }
};

TEST_F(SpriteRender, ASpriteIsDrawnWhereTheCameraPutsItInItsTint) {
    MakeCamera(5.0f, Color{0.0f, 0.0f, 0.2f, 1.0f});
    Square({1.0f, 2.0f}, Color{1.0f, 0.5f, 0.0f, 1.0f});
    RenderFrame();
    Rgba inside = PixelAtWorld({1.0f, 2.0f});
    EXPECT_NEAR(inside.r, 255, 2);
    EXPECT_NEAR(inside.g, 128, 2);
    EXPECT_NEAR(inside.b, 0, 2);
    // Half a unit is the edge; a little further out is the camera's background.
    Rgba outside = PixelAtWorld({1.0f, 2.7f});
    EXPECT_NEAR(outside.r, 0, 1);
    EXPECT_NEAR(outside.b, 51, 2);
}

TEST_F(SpriteRender, CameraMovesTheView) {
    MakeCamera();
    camera->GetTransform().SetPosition({3.0f, 0.0f, -10.0f});
    Square({3.0f, 0.0f}, Color::White());
    RenderFrame();
    EXPECT_GT(Brightness(PixelAt({50, 100})), 700);
    EXPECT_LT(Brightness(PixelAt({5, 100})), 10);
}

TEST_F(SpriteRender, DrawOrderIsLayerThenOrderThenCreationNeverZ) {
    SortingLayers::Set({"Back", "Default", "Front"});
    MakeCamera();
    struct Case {
        const char* firstLayer; int firstOrder; float firstZ;
        const char* secondLayer; int secondOrder; float secondZ;
        bool secondOnTop;
    };
    const Case cases[] = {
        {"Default", 0, 0.0f, "Default", 0, 0.0f, true},   // same keys: made later draws later
        {"Default", 5, 0.0f, "Default", 1, -5.0f, false}, // higher order wins whatever the z
        {"Front", -9, 5.0f, "Back", 9, -5.0f, false},     // layer wins over order
        {"Back", 0, 0.0f, "Front", 0, 10.0f, true},
    };
    for (const Case& c : cases) {
        SpriteRenderer& a = Square({0.0f, 0.0f}, Color{1, 0, 0, 1});
        a.sortingLayer = c.firstLayer;
        a.sortingOrder = c.firstOrder;
        a.GetTransform().SetPosition({0, 0, c.firstZ});
        SpriteRenderer& b = Square({0.0f, 0.0f}, Color{0, 1, 0, 1});
        b.sortingLayer = c.secondLayer;
        b.sortingOrder = c.secondOrder;
        b.GetTransform().SetPosition({0, 0, c.secondZ});
        RenderFrame();
        Rgba p = PixelAtWorld({0.0f, 0.0f});
        EXPECT_EQ(p.g > 200, c.secondOnTop) << c.firstLayer << c.firstOrder << " / " << c.secondLayer << c.secondOrder;
        EXPECT_EQ(p.r > 200, !c.secondOnTop);
        a.GetGameObject().SetActive(false);
        b.GetGameObject().SetActive(false);
    }
    SortingLayers::Set({"Default"});
}

TEST_F(SpriteRender, AlphaBlendsAndAdditiveGlowsBrighten) {
    MakeCamera(5.0f, Color{0.2f, 0.2f, 0.2f, 1.0f});
    Square({-2.0f, 0.0f}, Color{1.0f, 1.0f, 1.0f, 0.5f});
    SpriteRenderer& glow = Square({2.0f, 0.0f}, Color{0.0f, 0.5f, 0.0f, 1.0f});
    Material additive("test-additive", "Sprite");
    additive.blend = BlendMode::Additive;
    glow.SetSharedMaterial(&additive);
    RenderFrame();
    Rgba half = PixelAtWorld({-2.0f, 0.0f});
    EXPECT_NEAR(half.r, 153, 3); // 0.2 + (1 - 0.2) / 2
    Rgba added = PixelAtWorld({2.0f, 0.0f});
    EXPECT_NEAR(added.r, 51, 3); // red untouched by a green glow
    EXPECT_NEAR(added.g, 178, 3); // 0.2 + 0.5
}

// What reaches out of view, by a little (into the viewport's guard band) or by far (clipped),
// shows the texels of where it is: a horizontal ramp reads 256 times how far across it lies.
TEST_F(SpriteRender, ASpriteReachingOutOfViewShowsTheTexelsOfWhereItIs) {
    MakeCamera();
    std::vector<std::uint8_t> ramp(64 * 4 * 4, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) ramp[std::size_t(y * 64 + x) * 4] = std::uint8_t(x * 4 + 2);
    const Texture texture(glm::ivec2(64, 4), ramp);
    SpriteRenderer& r = Square({0.0f, 0.0f}, Color::White());
    // The view is 5 units wide: sprites 8 and 20 units wide.
    for (float width : {8.0f, 20.0f}) {
        r.SetSprite(&Sprites::Add("test/ramp" + std::to_string(int(width)), &texture, {0, 0, 64, 4}, {0.5f, 0.5f},
                                  64.0f / width));
        RenderFrame();
        for (float x : {-2.4f, -1.0f, 0.0f, 1.3f, 2.4f})
            EXPECT_NEAR(PixelAtWorld({x, 0.0f}).r, 256.0f * (x / width + 0.5f), 3) << width << " wide, at " << x;
    }
}

TEST_F(SpriteRender, FlipMirrorsAboutThePivot) {
    MakeCamera();
    // A sprite whose pivot is at its left edge: it extends to +x, flipped to -x.
    const Sprite& white = WhiteSprite();
    const Sprite& edge = Sprites::Add("test/edge", white.GetTexture(), {0, 0, 8, 8}, {0.0f, 0.5f}, 8.0f);
    SpriteRenderer& r = Square({0.0f, 0.0f}, Color::White());
    r.SetSprite(&edge);
    RenderFrame();
    EXPECT_GT(Brightness(PixelAtWorld({0.5f, 0.0f})), 700);
    EXPECT_LT(Brightness(PixelAtWorld({-0.5f, 0.0f})), 10);
    r.flipX = true;
    RenderFrame();
    EXPECT_LT(Brightness(PixelAtWorld({0.5f, 0.0f})), 10);
    EXPECT_GT(Brightness(PixelAtWorld({-0.5f, 0.0f})), 700);
}

TEST_F(SpriteRender, SpritesOfOneMaterialAndTextureShareADrawCall) {
    MakeCamera();
    Material other("test-other", "Sprite");
    for (int i = 0; i < 10; ++i) Square({float(i % 3), float(i / 3)}, Color::White()).sortingOrder = i;
    RenderFrame();
    EXPECT_EQ(graphics->Stats().drawCalls, 1);
    // A different material in the middle of the order splits the run in three.
    std::vector<SpriteRenderer*> all;
    for (GameObject* root : scene.Roots())
        if (auto* r = root->GetComponent<SpriteRenderer>(); r && r->sortingOrder == 5) r->SetSharedMaterial(&other);
    RenderFrame();
    EXPECT_EQ(graphics->Stats().drawCalls, 3);
}

} // namespace
} // namespace db::testing
