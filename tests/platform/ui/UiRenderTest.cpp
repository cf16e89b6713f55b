#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "UiTestScene.h"
#include "platform/core/Math.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/HeadlessContext.h"
#include "platform/gfx/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/gfx/GlDrivers.h"
#include "platform/ui/UiRenderer.h"

namespace db::test {
namespace {


// The UI drawn by the engine's renderer into an offscreen GL target and read back. One
// context serves the whole program, so that an Xvfb server never resets between tests.
class UiRender : public ::testing::Test {
protected:
    void SetUp() override {
        UseAssets();
        static std::string error;
        static std::unique_ptr<HeadlessContext> context = [] {
            auto c = HeadlessContext::Create(error);
            KeepGlDriversLoaded();
            return c;
        }();
        if (context) graphics = Graphics::Create(error);
        if (!graphics) GTEST_SKIP() << "no GL context: " << error;
    }

    void Render(UiScene& ui) {
        ui.Frame();
        renderer.Submit(ui.scene, graphics->Overlay());
        graphics->Render(0.0f);
        ASSERT_TRUE(graphics->ReadPixels(pixels, size));
    }
    // Rows of the read-back come top first; points are bottom-left based.
    glm::ivec4 At(int x, int y) const {
        size_t i = (static_cast<size_t>(size.y - 1 - y) * size.x + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    // Pixels brighter than the threshold inside a rectangle of the screen.
    int BrightIn(const UiRect& r, int threshold = 384) const {
        int n = 0;
        for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.Max().y); ++y)
            for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.Max().x); ++x) {
                glm::ivec4 c = At(x, y);
                n += c.r + c.g + c.b > threshold;
            }
        return n;
    }

    std::unique_ptr<Graphics> graphics;
    UiRenderer renderer;
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size{0};
};

TEST_F(UiRender, ImagesShowTheirColourWhereTheLayoutPutsThem) {
    UiScene ui({400, 300});
    Image& red = ui.AddImage("red", {-100, 0}, {100, 100});
    red.color = Color{1, 0, 0, 1};
    Image& faded = ui.AddImage("faded", {100, 0}, {100, 100});
    faded.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Render(ui);
    glm::ivec4 c = At(100, 150);
    EXPECT_GT(c.r, 240);
    EXPECT_LT(c.g, 15);
    glm::ivec4 half = At(300, 150);
    EXPECT_NEAR(half.g, 128, 12); // white at half alpha over the black background
    glm::ivec4 outside = At(200, 20);
    EXPECT_LT(outside.r + outside.g + outside.b, 30);
}

TEST_F(UiRender, OneLineEachOfEnglishRussianJapaneseAndChineseDrawsGlyphs) {
    UiScene ui({720, 400});
    struct Line {
        const char* text;
        const char* font;
    };
    const Line lines[] = {{"Resume game", "DejaVuSans"},
                          {"Продолжить игру", "DejaVuSans"},
                          {"ゲームを再開", "NotoSansCJK-JP"},
                          {"继续游戏", "NotoSansCJK-SC"}};
    std::vector<Text*> texts;
    for (int i = 0; i < 4; ++i) {
        GameObject& o = ui.Element("line" + std::to_string(i), {0, 150.0f - 100.0f * i}, {680, 90});
        Text& t = o.AddComponent<Text>();
        t.SetFont(Fonts::Find(lines[i].font));
        t.fontSize = 48;
        t.alignment = TextAnchor::MiddleCenter;
        t.SetText(lines[i].text);
        texts.push_back(&t);
    }
    Render(ui);
    graphics->SaveScreenshot(::testing::TempDir() + "/ui_scripts.png");
    for (int i = 0; i < 4; ++i) {
        UiRect band = texts[i]->Rect()->ScreenRect();
        EXPECT_GT(BrightIn(band), 800) << lines[i].text;
    }
    // Between the bands (and outside the text) the screen stays dark.
    EXPECT_EQ(BrightIn({{0, 0}, {720, 5}}), 0);
    EXPECT_EQ(BrightIn({{0, 0}, {15, 400}}), 0);
}

TEST_F(UiRender, HigherSortingOrderDrawsOnTop) {
    UiScene ui({200, 200});
    ui.canvas->sortingOrder = 2;
    Image& top = ui.AddImage("top", {0, 0}, {50, 50});
    top.color = Color{0, 1, 0, 1};
    GameObject& under = ui.scene.CreateObject("Under");
    under.AddComponent<RectTransform>();
    under.AddComponent<Canvas>().sortingOrder = 1;
    GameObject& big = ui.scene.CreateObject("big", &under);
    big.AddComponent<RectTransform>().sizeDelta = {150, 150};
    big.AddComponent<Image>().color = Color{0, 0, 1, 1};
    Render(ui);
    EXPECT_GT(At(100, 100).g, 240);
    EXPECT_GT(At(40, 100).b, 240);
}

TEST_F(UiRender, TurnedElementsDrawTurned) {
    UiScene ui({200, 200});
    Image& square = ui.AddImage("square", {0, 0}, {100, 100});
    square.GetTransform().SetLocalRotation(RotationZ(45));
    Render(ui);
    // A diamond now: its tip reaches 70 pixels above the centre, its old corner is empty.
    EXPECT_GT(At(100, 165).r, 240);
    EXPECT_LT(At(145, 145).r, 15);
}


// Stretchable art whose middle is one column (row) repeated is stored with it once and drawn
// piece by piece: over any rectangle, at any scale, the picture is the one the whole art
// drawn stretched gives (up to a level of rounding where pieces meet).
TEST_F(UiRender, ArtStoredWithItsMiddleOnceDrawsAsTheWholeArt) {
    // 13 x 9 texels: borders of their own colours (three columns left, four right, two rows
    // below, three above) around a middle where each row (column) repeats one colour.
    static constexpr int kW = 13, kH = 9, kLeft = 3, kRight = 4, kBottom = 2, kTop = 3;
    auto texel = [](int x, int y) {
        return std::array<std::uint8_t, 4>{std::uint8_t(20 + 17 * x), std::uint8_t(30 + 25 * y),
                                           std::uint8_t(200 - 9 * x - 7 * y), std::uint8_t(255 - 6 * x)};
    };
    auto premultiplied = [](std::array<std::uint8_t, 4> c) {
        for (int k = 0; k < 3; ++k) c[k] = std::uint8_t(c[k] * c[3] / 255);
        return c;
    };
    auto picture = [&](int w, int h, auto columnOf, auto rowOf) {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto c = premultiplied(texel(columnOf(x), rowOf(y)));
                out.insert(out.end(), c.begin(), c.end());
            }
        return out;
    };
    auto middleColumn = [](int x) { return std::clamp(x, 0, kLeft) + std::max(0, x - (kW - kRight - 1)); };
    auto middleRow = [](int y) { return std::clamp(y, 0, kBottom) + std::max(0, y - (kH - kTop - 1)); };
    auto same = [](int i) { return i; };
    struct Case {
        const char* name;
        bool columns, rows;
        glm::vec2 size;
        bool preserveAspect;
    };
    const Case cases[] = {
        {"columns, wider", true, false, {211.0f, 37.0f}, false},
        {"columns, narrower than drawn", true, false, {9.5f, 23.0f}, false},
        {"rows", false, true, {45.0f, 170.3f}, false},
        {"both, fitted", true, true, {300.0f, 120.0f}, true},
    };
    for (const Case& c : cases) {
        const int foldedW = c.columns ? kLeft + 1 + kRight : kW, foldedH = c.rows ? kBottom + 1 + kTop : kH;
        // Each picture in its own page, away from the page's edges, as the atlas lays them out.
        auto page = [](int w, int h, const std::vector<std::uint8_t>& art) {
            std::vector<std::uint8_t> out(std::size_t(w + 6) * std::size_t(h + 6) * 4, 0);
            for (int y = 0; y < h; ++y)
                std::copy_n(&art[std::size_t(y) * std::size_t(w) * 4], std::size_t(w) * 4,
                            &out[(std::size_t(y + 3) * std::size_t(w + 6) + 3) * 4]);
            return std::make_unique<Texture>(glm::ivec2(w + 6, h + 6), std::move(out));
        };
        auto whole = page(kW, kH, picture(kW, kH, c.columns ? +middleColumn : +same, c.rows ? +middleRow : +same));
        auto folded = page(foldedW, foldedH, picture(foldedW, foldedH, same, same));
        const Sprite& wholeSprite = Sprites::Add("test/stretch_whole", whole.get(), {3, 3, kW, kH}, {0.5f, 0.5f}, 100);
        const Sprite& foldedSprite =
            Sprites::Add("test/stretch_folded", folded.get(), {3, 3, float(foldedW), float(foldedH)}, {0.5f, 0.5f}, 100,
                         c.columns ? Sprite::Run{kLeft, kW - kLeft - kRight} : Sprite::Run{},
                         c.rows ? Sprite::Run{kBottom, kH - kBottom - kTop} : Sprite::Run{});
        EXPECT_EQ(foldedSprite.PixelSize(), glm::vec2(kW, kH)) << c.name;
        std::vector<std::uint8_t> shown[2];
        for (int i = 0; i < 2; ++i) {
            UiScene ui({320, 200});
            Image& image = ui.AddImage("art", {0.3f, -0.2f}, c.size);
            image.SetSprite(i == 0 ? &wholeSprite : &foldedSprite);
            image.preserveAspect = c.preserveAspect;
            Render(ui);
            shown[i] = pixels;
        }
        ASSERT_EQ(shown[0].size(), shown[1].size());
        int worst = 0, lit = 0;
        for (std::size_t k = 0; k < shown[0].size(); ++k) {
            worst = std::max(worst, std::abs(int(shown[0][k]) - int(shown[1][k])));
            lit += shown[0][k] > 0;
        }
        EXPECT_LE(worst, 1) << c.name;
        EXPECT_GT(lit, 100) << c.name << ": the art was drawn";
    }
}

} // namespace
} // namespace db::test
