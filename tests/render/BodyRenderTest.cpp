// Jellyfish bodies drawn by the engine's renderer: they share the body material, so the
// lights the LightManager packs into it reach every body, and bodies that differ only in
// how see-through they are still draw in one call; so do the creatures' glows and heads,
// which draw with the body material and look as the glow and frog materials do.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "platform/core/Asset.h"
#include "platform/data/AssetPaths.h"
#include "platform/gfx/GlDrivers.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/HeadlessContext.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/SpriteRenderer.h"
#include "render/LightManager.h"
#include "render/LightTest.h"
#include "render/TranslucentEffect.h"

namespace deepbreath::test {
namespace {

class BodyRender : public ::testing::Test {
protected:
    void SetUp() override {
        const char* root = std::getenv("DEEPBREATH_ASSETS");
        db::AssetPaths::SetRoot(root ? root : "assets");
        static std::string error;
        // One context for the whole program, as the other render tests keep.
        static std::unique_ptr<db::HeadlessContext> context = [] {
            auto c = db::HeadlessContext::Create(error);
            db::KeepGlDriversLoaded();
            return c;
        }();
        if (context) graphics = db::Graphics::Create(error);
        if (!graphics) GTEST_SKIP() << "no GL context: " << error;
        bodyMaterial = db::Materials::Find("JellyBody");
        ASSERT_NE(bodyMaterial, nullptr);
        world = std::make_unique<RenderScene>(glm::ivec2{200, 200});
        world->camera->backgroundColor = db::Color{0.0f, 0.0f, 1.0f, 1.0f};
        db::GameObject& managerObject = world->scene.CreateObject("Lights");
        LightManager& manager = managerObject.AddComponent<LightManager>();
        manager.materials.push_back({db::AssetRef<db::Material>(bodyMaterial), 4.0f});
        manager.cam = world->camera;
    }

    db::SpriteRenderer& Body(glm::vec2 at, float size) {
        db::GameObject& o = world->scene.CreateObject("Body");
        o.GetTransform().SetPosition({at, 0.0f});
        o.GetTransform().SetLocalScale({size, size, 1.0f});
        auto& r = o.AddComponent<db::SpriteRenderer>();
        r.SetSprite(db::Sprites::Find("builtin/white"));
        r.color = db::Color{1.0f, 0.0f, 0.0f, 1.0f};
        r.SetSharedMaterial(bodyMaterial);
        o.AddComponent<TranslucentEffect>();
        return r;
    }

    // A plain sprite of the material at `at`, drawn in `order`.
    db::SpriteRenderer& Sprite(const char* material, glm::vec2 at, float size, int order, db::Color color) {
        db::GameObject& o = world->scene.CreateObject(material);
        o.GetTransform().SetPosition({at, 0.0f});
        o.GetTransform().SetLocalScale({size, size, 1.0f});
        auto& r = o.AddComponent<db::SpriteRenderer>();
        r.SetSprite(db::Sprites::Find("builtin/white"));
        r.color = color;
        r.sortingOrder = order;
        r.SetSharedMaterial(db::Materials::Find(material));
        return r;
    }

    // A frame of the scene (the manager packs the lights), then drawn and read back.
    void Frame() {
        world->Frames(1);
        graphics->Render(0.0f);
        ASSERT_TRUE(graphics->ReadPixels(pixels, pixelSize));
    }
    // The colour at a world point (the view is 10 units high, centred on the origin).
    glm::ivec4 At(glm::vec2 world) const {
        glm::vec3 p = this->world->camera->WorldToScreenPoint({world, 0.0f});
        int x = int(p.x), y = int(p.y);
        // Rows are read bottom-up, as GL keeps them.
        std::size_t i = (std::size_t(y) * std::size_t(pixelSize.x) + std::size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    std::unique_ptr<db::Graphics> graphics;
    std::unique_ptr<RenderScene> world;
    db::Material* bodyMaterial = nullptr;
    std::vector<std::uint8_t> pixels;
    glm::ivec2 pixelSize{0};
};

TEST_F(BodyRender, ABodyFollowsALightThatMovesAfterItWasMade) {
    Body({0.0f, 0.0f}, 8.0f);
    db::GameObject& lightObject = world->scene.CreateObject("Light");
    lightObject.GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
    LightTest& light = lightObject.AddComponent<LightTest>();
    light.range = 2.5f;
    light.intensity = 2.0f;
    Frame();
    const int leftLit = At({-3.0f, 0.0f}).x, rightDark = At({3.0f, 0.0f}).x;
    EXPECT_GT(leftLit, rightDark + 60) << "the body is lit where the light is";
    lightObject.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_GT(At({3.0f, 0.0f}).x, At({-3.0f, 0.0f}).x + 60) << "and follows it when it moves";
    EXPECT_NEAR(At({-3.0f, 0.0f}).x, rightDark, 3) << "the light has left the other side";
}

TEST_F(BodyRender, BodiesSeeThroughByTheirOwnAmountShareOneDrawCall) {
    db::SpriteRenderer& solid = Body({-2.5f, 0.0f}, 2.0f);
    db::SpriteRenderer& clear = Body({2.5f, 0.0f}, 2.0f);
    clear.GetComponent<TranslucentEffect>()->SetEffectAmount(1.0f);
    Frame();
    EXPECT_EQ(graphics->Stats().drawCalls, 1);
    EXPECT_FALSE(solid.HasOwnMaterial());
    EXPECT_FALSE(clear.HasOwnMaterial());
    EXPECT_LT(At({-2.5f, 0.0f}).z, 3) << "a solid body hides the water behind it";
    EXPECT_GT(At({2.5f, 0.0f}).z, 100) << "a see-through one lets it show";
    EXPECT_GT(At({2.5f, 0.0f}).x, 10) << "and keeps some of its own colour";
}

TEST_F(BodyRender, OverlappingCreaturesGlowsBodiesAndHeadsAreOneDrawCall) {
    for (int creature = 0; creature < 3; ++creature) {
        const glm::vec2 at{float(creature) * 0.5f, 0.0f};
        Sprite("JellyGlow", at, 3.0f, creature * 3, db::Color{0.2f, 0.6f, 1.0f, 0.4f});
        Body(at, 2.0f).sortingOrder = creature * 3 + 1;
        Sprite("JellyHead", at, 1.0f, creature * 3 + 2, db::Color::White());
    }
    Frame();
    EXPECT_EQ(graphics->Stats().drawCalls, 1);
}

// Each material's look, drawn alone over the blue water: the one that draws with the body
// material against the one it stands in for.
TEST_F(BodyRender, GlowsAndHeadsLookAsTheMaterialsTheyStandInFor) {
    struct Case {
        const char* drawnWithBody;
        const char* original;
        db::Color color;
    };
    const Case cases[] = {
        {"JellyGlow", "Glow", db::Color{0.9f, 0.4f, 0.2f, 0.5f}}, // unlit, and adds to the water
        {"JellyHead", "Frog", db::Color{0.8f, 0.9f, 0.5f, 1.0f}}, // lit by the ambient level
    };
    for (const Case& c : cases) {
        db::SpriteRenderer& r = Sprite(c.drawnWithBody, {0.0f, 0.0f}, 4.0f, 0, c.color);
        Frame();
        const glm::ivec4 drawn = At({0.0f, 0.0f});
        r.SetSharedMaterial(db::Materials::Find(c.original));
        Frame();
        const glm::ivec4 original = At({0.0f, 0.0f});
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(drawn[k], original[k], 1) << c.drawnWithBody << " channel " << k;
        world->scene.Destroy(r.GetGameObject());
    }
    // The glow adds: the water's blue stays under its own colour.
    Sprite("JellyGlow", {0.0f, 0.0f}, 4.0f, 0, db::Color{0.9f, 0.4f, 0.2f, 0.5f});
    Frame();
    EXPECT_EQ(At({0.0f, 0.0f}).z, 255);
    EXPECT_NEAR(At({0.0f, 0.0f}).x, int(0.9f * 0.5f * 255.0f), 2);
}

} // namespace
} // namespace deepbreath::test
