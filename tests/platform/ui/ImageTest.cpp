/*
 * Checks how a draw list turns Image components into quads: texture and uv, fitted size, final
 * colour, and which images appear in what order. Most tests change the one image of SpriteScene
 * and call Quad(), which rebuilds the list and hands back its first entry. The last test builds
 * the list itself, because it needs the whole sequence.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/UiDrawList.h"

namespace db::test {
namespace {

// A 64 × 32 texture holding a 32 × 16 sprite at (16, 8).
struct SpriteScene : UiScene {
    Texture texture{glm::ivec2(64, 32), std::vector<std::uint8_t>(64 * 32 * 4, 255)};
    // The sprite keeps the address of the texture, so the texture has to be declared above it.
    const Sprite& sprite = Sprites::Add("test/ui_wide", &texture, {16, 8, 32, 16}, {0.5f, 0.5f}, 100);
    Image& image = AddImage("image", {0, 0}, {200, 200});

    // The reference points into the list and holds only until the next Build. With no quad at all,
    // at(0) throws.
    const UiQuad& Quad() {
        list.Build(scene);
        return list.quads.at(0);
    }
    UiDrawList list;
};

TEST(Image, SpriteGivesItsTextureAndRectangle) {
    SpriteScene s;
    s.image.SetSprite(&s.sprite);
    const UiQuad& q = s.Quad();
    EXPECT_EQ(q.texture, &s.texture);
    // Offsets over texture size: 16/64 = 0.25 and 8/32 = 0.25 for one corner, 48/64 = 0.75 and
    // 24/32 = 0.75 for the other.
    EXPECT_EQ(q.uv, glm::vec4(0.25f, 0.25f, 0.75f, 0.75f));
    EXPECT_EQ(q.rect.size, glm::vec2(200, 200)); // stretched over the element
}

TEST(Image, PreserveAspectFitsTheSpriteInsideCentred) {
    SpriteScene s;
    s.image.SetSprite(&s.sprite);
    s.image.preserveAspect = true;
    const UiQuad& q = s.Quad();
    // Width is the limit: 200 / 32 = 6.25, and 16 × 6.25 = 100 high.
    EXPECT_EQ(q.rect.size, glm::vec2(200, 100));
    EXPECT_EQ(q.rect.Center(), glm::vec2(360, 640));
}

TEST(Image, WithoutSpriteItIsAPlainColour) {
    SpriteScene s;
    s.image.color = Color{0, 1, 0, 1};
    s.image.SetTint(Color{1, 1, 1, 0.5f});
    const UiQuad& q = s.Quad();
    EXPECT_EQ(q.texture, nullptr);
    // Colour and tint multiply, so alpha becomes 1 × 0.5.
    EXPECT_EQ(q.color, (Color{0, 1, 0, 0.5f}));
}

TEST(Image, ChildrenDrawOverTheirParentsAndInactiveOnesNotAtAll) {
    SpriteScene s;
    Image& child = s.AddImage("child", {0, 0}, {50, 50}, &s.image.GetGameObject());
    Image& hidden = s.AddImage("hidden", {0, 0}, {50, 50});
    hidden.GetGameObject().SetActive(false);
    Image& off = s.AddImage("off", {0, 0}, {50, 50});
    off.SetEnabled(false);
    s.list.Build(s.scene);
    // Of four images, the inactive object and the disabled component yield no quad.
    ASSERT_EQ(s.list.quads.size(), 2u);
    EXPECT_EQ(s.list.quads[0].source, &s.image.GetGameObject());
    EXPECT_EQ(s.list.quads[1].source, &child.GetGameObject());
}

} // namespace
} // namespace db::test
