#include "OffscreenGL.h"

#include "platform/gfx/SpriteRenderer.h"

namespace db::testing {
namespace {

using Atlas = OffscreenGL;

TEST_F(Atlas, ArtSpritesComeFromTheBuiltAtlasWithTheManifestsPivot) {
    const Sprite* bell = Sprites::Find("creatures/jelly_pulse_00");
    ASSERT_NE(bell, nullptr) << "atlas folder: " << Sprites::AtlasFolder();
    // 150 x 230 px at 100 px per unit, pivot from the manifest.
    EXPECT_NEAR(bell->WorldSize().x, 1.5f, 1e-4f);
    EXPECT_NEAR(bell->WorldSize().y, 2.3f, 1e-4f);
    EXPECT_NEAR(bell->Pivot().y, 0.587f, 1e-3f);
    glm::vec4 uv = bell->UVRect();
    EXPECT_GT(uv.z, uv.x);
    EXPECT_LE(uv.z, 1.0f);
    EXPECT_EQ(Sprites::Find("creatures/no_such_sprite"), nullptr);
}

TEST_F(Atlas, ASpriteTooBigForAPageKeepsItsWorldSize) {
    const Sprite* wipe = Sprites::Find("ui/fade_wipe");
    ASSERT_NE(wipe, nullptr);
    EXPECT_NEAR(wipe->WorldSize().x, 25.6f, 0.05f);
    EXPECT_NEAR(wipe->WorldSize().y, 27.1f, 0.05f);
    EXPECT_LE(wipe->TextureRect().w, 2048.0f);
}

TEST_F(Atlas, AnArtSpriteIsDrawnAtItsPivot) {
    MakeCamera(3.0f);
    GameObject& o = scene.CreateObject("Bubble");
    auto& r = o.AddComponent<SpriteRenderer>();
    r.SetSprite(Sprites::Find("bubbles/air_big"));
    ASSERT_NE(r.GetSprite(), nullptr);
    RenderFrame();
    // The bubble's rim is bright and its far surroundings are the dark background.
    int brightest = 0;
    glm::vec2 size = r.GetSprite()->WorldSize();
    for (float x = -size.x / 2; x <= size.x / 2; x += 0.02f) brightest = std::max(brightest, Brightness(PixelAtWorld({x, 0})));
    EXPECT_GT(brightest, 300);
    EXPECT_LT(Brightness(PixelAtWorld({size.x, size.y})), 10);
}

} // namespace
} // namespace db::testing
