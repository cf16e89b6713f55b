/*
 * Renders small scenes offscreen and checks the result by its pixels, draw calls and triangles. A
 * test makes the camera first, fills the fixture's scene with quads, ribbons or particles, calls
 * RenderFrame, and then reads the pixels or the graphics statistics of that last frame. Colours
 * are compared as bytes within a tolerance, so a half grey is 128. With the usual camera the
 * target is 100 x 200 pixels for 5 x 10 units, which makes a unit 20 pixels; many of the expected
 * numbers below rest on that.
 */
#include "OffscreenGL.h"

#include "platform/core/Log.h"
#include "platform/gfx/LineRenderer.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/ParticleSystem.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/TrailRenderer.h"

namespace db::testing {
namespace {

// The view is 5 x 10 units: a 12-unit wobbler covers it and moves the geometry under it
// instead of the picture; a smaller one reads the screen grab.
constexpr glm::vec2 kCoversTheView{12.0f, 12.0f}, kLeavesTheCorners{4.5f, 9.0f};

// Adds to the offscreen fixture the pieces that several tests share: coloured quads, a packed
// light and a weak wobble over the whole view. All of them work on the fixture's scene and camera.
class EffectRender : public OffscreenGL {
protected:
    // The scale is the quad's size in units. The quad draws with the caller's own material, not a
    // copy, so changes made to the material afterwards show in the next frame; a local material
    // must therefore outlive the last frame that draws it. Without a material the renderer keeps
    // its default one.
    SpriteRenderer& Quad(glm::vec2 at, glm::vec2 scale, Color color, const Material* m = nullptr) {
        GameObject& o = scene.CreateObject("Quad");
        o.GetTransform().SetPosition({at, 0.0f});
        o.GetTransform().SetLocalScale({scale, 1.0f});
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(&WhiteSprite());
        r.color = color;
        if (m) r.SetSharedMaterial(const_cast<Material*>(m));
        return r;
    }
    // The light array as the game packs it: viewport position, range, intensity.
    void Light(Material& m, glm::vec2 world, float range, float intensity) {
        glm::vec3 v = camera->WorldToViewportPoint({world, 0.0f});
        std::vector<glm::vec4> lights(8, glm::vec4(-1000, 0, 0, 0));
        lights[0] = {v.x, v.y, range, intensity};
        glm::vec2 half = camera->HalfExtents();
        m.SetVectorArray("_Lights", lights);
        m.SetFloat("_NormalizedScreenHeight", half.y / 5.0f);
        m.SetFloat("_NormalizedScreenWidth", half.x / 5.0f);
    }
    // A full-view wobble over everything, calm (an eighth of full strength): its own cells
    // are then 64 pixels wide.
    void CalmWobbleOverTheView() {
        Material* wobble = Materials::Find("Wobble");
        ASSERT_NE(wobble, nullptr);
        wobble->SetFloat("_BumpAmt", 0.125f);
        Quad({0, 0}, kCoversTheView, Color::White(), wobble).sortingOrder = 10;
    }
};

TEST_F(EffectRender, ALitSpriteIsBrighterNearItsLightThanFarFromIt) {
    MakeCamera();
    Material lit("test-lit", "SpriteLit");
    lit.SetFloat("_Ambient", 0.1f);
    lit.SetFloat("_MaxLight", 4.0f);
    Quad({0, 0}, {4.0f, 9.0f}, Color{0.5f, 0.5f, 0.5f, 1}, &lit);
    Light(lit, {0.0f, 2.0f}, 3.0f, 1.0f);
    RenderFrame();
    // The samples lie at the light, at 1.5 units, which is half its range, and at 5 units, well
    // beyond the range of 3.
    int nearLight = Brightness(PixelAtWorld({0.0f, 2.0f}));
    int halfWay = Brightness(PixelAtWorld({0.0f, 0.5f}));
    int farAway = Brightness(PixelAtWorld({0.0f, -3.0f}));
    EXPECT_GT(nearLight, halfWay + 60);
    EXPECT_GT(halfWay, farAway + 10);
    // Beyond the range only the ambient light is left: 0.5 × 0.1.
    EXPECT_NEAR(PixelAtWorld({0.0f, -3.0f}).r, 13, 3);
}

TEST_F(EffectRender, MaxLightCapsTheLightAndManyLightsReadsTheLongerArray) {
    MakeCamera();
    Material lit("test-lit", "SpriteLit");
    lit.SetFloat("_Ambient", 0.0f);
    lit.SetFloat("_MaxLight", 0.5f);
    Quad({0, 0}, {4.0f, 9.0f}, Color::White(), &lit);
    Light(lit, {0.0f, 0.0f}, 3.0f, 4.0f);
    RenderFrame();
    // The intensity of 4 is cut to the limit of 0.5, and white times 0.5 gives 128.
    EXPECT_NEAR(PixelAtWorld({0.0f, 0.0f}).r, 128, 3);
    // A light in slot 12 counts only with MANYLIGHTS.
    std::vector<glm::vec4> lights(16, glm::vec4(-1000, 0, 0, 0));
    // This array replaces the earlier one, so slot 0 is parked too and, with no ambient light, the
    // quad goes black until the keyword makes slot 12 count. The position is already in viewport
    // coordinates: the middle of the view.
    lights[12] = {0.5f, 0.5f, 3.0f, 4.0f};
    lit.SetVectorArray("_Lights", lights);
    RenderFrame();
    EXPECT_LT(PixelAtWorld({0.0f, 0.0f}).r, 3);
    lit.EnableKeyword("MANYLIGHTS");
    RenderFrame();
    EXPECT_NEAR(PixelAtWorld({0.0f, 0.0f}).r, 128, 3);
}

TEST_F(EffectRender, BrightnessFogAndFlashChangeTheSprite) {
    MakeCamera();
    Material lit("test-lit", "SpriteLit");
    lit.SetFloat("_Ambient", 1.0f);
    SpriteRenderer& quad = Quad({0, 0}, {4.0f, 9.0f}, Color{0.5f, 0.5f, 0.5f, 1}, &lit);
    struct Case { const char* property; glm::vec4 value; glm::ivec3 expected; };
    // The quad is 128 without any effect. Brightness 0.5 halves that to 64. The blue overlay at
    // half strength leaves 64 in each channel and adds 0.5 to blue: 0.25 + 0.5 = 0.75, or 191. The
    // overlay with alpha 1 hides the sprite's own colour completely.
    const Case cases[] = {
        {"_GlobalBrightness", {0.5f, 0, 0, 0}, {64, 64, 64}},
        {"_GlobalBrightness", {0.0f, 0, 0, 0}, {0, 0, 0}},
        {"_OverlayColor", {0.0f, 0.0f, 1.0f, 0.5f}, {64, 64, 191}},
        {"_OverlayColor", {0.0f, 1.0f, 0.0f, 1.0f}, {0, 255, 0}},
    };
    for (const Case& c : cases) {
        // The material is put back after each case, so that the brightness of 0 does not darken
        // the overlay cases that follow.
        Material copy = lit;
        // A case with only x set is written as a float, the others as a vector. A new vector case
        // therefore needs something other than zero in y, z or w, or it takes the wrong branch.
        if (c.value.y == 0 && c.value.z == 0 && c.value.w == 0) lit.SetFloat(c.property, c.value.x);
        else lit.SetVector(c.property, c.value);
        RenderFrame();
        Rgba p = PixelAtWorld({0, 0});
        EXPECT_NEAR(p.r, c.expected.x, 3) << c.property;
        EXPECT_NEAR(p.g, c.expected.y, 3) << c.property;
        EXPECT_NEAR(p.b, c.expected.z, 3) << c.property;
        lit = copy;
    }
    lit.SetFloat("_Flash", 1.0f);
    RenderFrame();
    EXPECT_GT(PixelAtWorld({0, 0}).r, 200);
    // A sprite's own flash, on a material shared with others.
    lit.SetFloat("_Flash", 0.0f);
    // The material's flash is back at 0, so only the value carried by this sprite's vertices can
    // lift the 128 above 200.
    quad.vertexParams.y = 1.0f;
    RenderFrame();
    EXPECT_GT(PixelAtWorld({0, 0}).r, 200);
}

TEST_F(EffectRender, TranslucentBodiesLetTheBackgroundThroughByTheirEffectAmount) {
    MakeCamera(5.0f, Color{0.0f, 0.0f, 1.0f, 1.0f});
    Material body("test-body", "SpriteLit");
    body.EnableKeyword("TRANSLUCENT");
    body.SetFloat("_Ambient", 1.0f);
    SpriteRenderer& quad = Quad({0, 0}, {4.0f, 4.0f}, Color{1, 0, 0, 1}, &body);
    // The first frame shows that the keyword alone lets nothing through: the body still hides the
    // blue background until its own amount is raised.
    RenderFrame();
    EXPECT_LT(PixelAtWorld({0, 0}).b, 3);
    quad.vertexParams.x = 1.0f; // the body's own see-through amount
    RenderFrame();
    Rgba middle = PixelAtWorld({0, 0});
    EXPECT_GT(middle.b, 100);
    EXPECT_LT(middle.r, 200);
}

TEST_F(EffectRender, TheWobbleMovesPixelsByItsStrength) {
    MakeCamera();
    // Stripes behind the full-view wobbler: vertical edges show horizontal movement.
    for (int i = -5; i < 5; ++i) Quad({float(i) * 1.0f + 0.25f, 0.0f}, {0.5f, 10.0f}, Color::White()).sortingOrder = 0;
    Material* wobble = Materials::Find("Wobble");
    ASSERT_NE(wobble, nullptr);
    SpriteRenderer& cover = Quad({0, 0}, {12.0f, 12.0f}, Color::White(), wobble);
    cover.sortingOrder = 10;
    // Returns a copy, since the next RenderFrame overwrites the pixels. The same 1.3f is passed
    // each time, so frames differ only by the cover and its strength.
    auto frame = [&] {
        RenderFrame(1.3f);
        return pixels;
    };
    wobble->SetFloat("_BumpAmt", 0.0f);
    std::vector<std::uint8_t> still = frame();
    cover.GetGameObject().SetActive(false);
    std::vector<std::uint8_t> plain = frame();
    EXPECT_EQ(still, plain); // no strength: the picture as it is
    cover.GetGameObject().SetActive(true);
    wobble->SetFloat("_BumpAmt", 1.0f);
    std::vector<std::uint8_t> moved = frame();
    int changed = 0;
    // There are four bytes to a pixel, and the first one, red, is enough to tell a white stripe
    // from the gap.
    for (std::size_t i = 0; i < moved.size(); i += 4) changed += moved[i] != plain[i];
    EXPECT_GT(changed, 200);
    // Moving, not smearing: the stripes keep their brightness overall.
    long sumPlain = 0, sumMoved = 0;
    for (std::size_t i = 0; i < moved.size(); i += 4) sumPlain += plain[i], sumMoved += moved[i];
    EXPECT_NEAR(double(sumMoved) / double(sumPlain), 1.0, 0.1);
}

TEST_F(EffectRender, ASmallSpriteShowsTheSpotOfALightOfItsOwn) {
    MakeCamera();
    Material lit("test-lit", "SpriteLit");
    lit.SetFloat("_Ambient", 0.1f);
    lit.SetFloat("_MaxLight", 4.0f);
    // Two units across is forty pixels: the spot must still peak in the middle.
    Quad({1.0f, 1.0f}, {2.0f, 2.0f}, Color{0.5f, 0.5f, 0.5f, 1}, &lit);
    // The range of 0.6 is only 12 pixels. The second sample is 0.3 away, half the range, and the
    // last is about 1.13 away on the diagonal, outside it.
    Light(lit, {1.0f, 1.0f}, 0.6f, 3.0f);
    RenderFrame();
    int centre = PixelAtWorld({1.0f, 1.0f}).r;
    int half = PixelAtWorld({1.3f, 1.0f}).r;
    int edge = PixelAtWorld({1.8f, 1.8f}).r;
    EXPECT_GT(centre, 180);
    EXPECT_GT(centre, half + 40);
    EXPECT_NEAR(edge, 13, 4); // beyond the range: the ambient light alone
}

TEST_F(EffectRender, TheWobbleMovesWhatWasDrawnAndLeavesTheEmptyBackgroundAsItWas) {
    MakeCamera(5.0f, Color{0.1f, 0.2f, 0.3f, 1.0f});
    Quad({0.25f, 0.0f}, {0.5f, 3.0f}, Color::White());
    Material* wobble = Materials::Find("Wobble");
    ASSERT_NE(wobble, nullptr);
    wobble->SetFloat("_BumpAmt", 1.0f);
    // Runs both ways of drawing the wobble. The larger cover hides the whole view; the smaller one
    // spans pixels 5 to 95 of the width, so the corner pixel read below lies outside it.
    for (glm::vec2 coverSize : {kCoversTheView, kLeavesTheCorners}) {
        SpriteRenderer& cover = Quad({0, 0}, coverSize, Color::White(), wobble);
        cover.sortingOrder = 10;
        cover.GetGameObject().SetActive(false);
        RenderFrame(1.3f);
        std::vector<std::uint8_t> plain = pixels;
        cover.GetGameObject().SetActive(true);
        RenderFrame(1.3f);
        int changed = 0, changedFar = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // Four bytes make a pixel and size.x pixels a row, so this is the row number. The
            // stripe is 3 units high and fills rows 70 to 130; the band from 51 to 149 leaves
            // about 20 rows on either side for the movement. Outside it not a single pixel may
            // differ in red or blue.
            int y = int(i / 4) / size.x;
            bool near = y > 50 && y < 150;
            if (pixels[i] != plain[i] || pixels[i + 2] != plain[i + 2]) (near ? changed : changedFar) += 1;
        }
        EXPECT_GT(changed, 20) << "the stripe's edges move, cover " << coverSize.x;
        EXPECT_EQ(changedFar, 0) << "the plain water far from the stripe stays as it was, cover " << coverSize.x;
        Rgba corner = PixelAt({2, 2});
        // The background itself: 0.1 and 0.3 of 255, rounded to 26 and 77.
        EXPECT_NEAR(corner.r, 26, 2);
        EXPECT_NEAR(corner.b, 77, 2);
        // Covers stay in the scene, so this one is switched off before the next is added;
        // otherwise the second round would draw two wobbles.
        cover.GetGameObject().SetActive(false);
    }
}

TEST_F(EffectRender, AScreenGrabAfterTheRenderSizeChangedHoldsTheWholeNewFrame) {
    MakeCamera(5.0f, Color{0.1f, 0.2f, 0.3f, 1.0f});
    Quad({0, 0}, {2.0f, 2.0f}, Color::White());
    Material* wobble = Materials::Find("Wobble");
    ASSERT_NE(wobble, nullptr);
    wobble->SetFloat("_BumpAmt", 1.0f);
    Quad({0, 0}, kLeavesTheCorners, Color::White(), wobble).sortingOrder = 10;
    // The grab's target is made at the first size, then the view doubles: a grab left at the
    // first size would hold only the new frame's lower left quarter, plain water.
    for (glm::ivec2 s : {glm::ivec2(100, 200), glm::ivec2(200, 400)}) {
        // The fixture's size and the camera's render size must change together. Both sizes have
        // the same aspect, so the square stays in the middle, which at 200 x 400 is pixel (100,
        // 200), just where a grab of 100 x 200 would end.
        size = s;
        Camera::SetRenderSize(size);
        RenderFrame(1.3f);
        EXPECT_EQ(graphics->Stats().drawCalls, 2) << "the square, then the grab pass, at " << s.x;
        EXPECT_GT(PixelAtWorld({0.0f, 0.0f}).r, 200) << "the square under the wobble at " << s.x;
        EXPECT_NEAR(PixelAt({2, 2}).r, 26, 2) << "the water beyond it at " << s.x;
    }
}

TEST_F(EffectRender, NewKindsOfDrawStillBuildOnceAShownFrameLetTheCompilerGo) {
    MakeCamera();
    // Captures from before the first frame, so the count at the end covers each program built in
    // this test.
    LogCapture log;
    SpriteRenderer& quad = Quad({0, 0}, {4.0f, 9.0f}, Color{0.5f, 0.5f, 0.5f, 1});
    RenderFrame();
    EXPECT_NEAR(PixelAtWorld({0, 0}).r, 128, 3);
    // Each frame shown after programs were built gives the compiler's state back; the next
    // program needs it made again.
    Material lit("test-lit", "SpriteLit");
    lit.SetFloat("_Ambient", 1.0f);
    Material fogged("test-fog", "Sprite");
    fogged.EnableKeyword("FOG");
    fogged.SetVector("_OverlayColor", {0.0f, 1.0f, 0.0f, 1.0f});
    struct Case { Material* material; glm::ivec3 expected; };
    for (const Case& c : {Case{&lit, {128, 128, 128}}, Case{&fogged, {0, 255, 0}}}) {
        // Presenting comes before the material is swapped: the compiler's state has to be gone by
        // the time the next frame asks for a new program. The lit case expects the same 128 as the
        // plain sprite, the fogged one pure green, because its overlay has alpha 1.
        graphics->Present({64, 64});
        quad.SetSharedMaterial(c.material);
        RenderFrame();
        Rgba p = PixelAtWorld({0, 0});
        EXPECT_NEAR(p.r, c.expected.x, 3) << c.material->ShaderName();
        EXPECT_NEAR(p.g, c.expected.y, 3) << c.material->ShaderName();
        EXPECT_NEAR(p.b, c.expected.z, 3) << c.material->ShaderName();
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(EffectRender, AWobbleOverTheWholeViewMovesTheGeometryAsTheScreenGrabMovesThePicture) {
    // The game's scale: about 67 pixels a unit, so that a 16-pixel cell is a fifth of the
    // shortest wave (the view is 1.5 x 3 units).
    MakeCamera(1.5f);
    // An upright stripe: its middle in each row shows how far the row moved sideways.
    Quad({0.075f, 0.0f}, {0.15f, 2.4f}, Color::White());
    Material* wobble = Materials::Find("Wobble");
    ASSERT_NE(wobble, nullptr);
    wobble->SetFloat("_BumpAmt", 1.0f);
    // Draws one frame and returns the brightness-weighted mean column of each row. The stripe
    // covers columns 50 to 59, so an unmoved row gives 54.5; a row without any light gives -1. A
    // cover size of zero means no cover. The stripe fills rows 20 to 180 and only 40 to 159 are
    // read, so its moving ends stay out of the result. The draw calls tell which way was taken:
    // one when the geometry is moved, two with the grab.
    auto middles = [&](glm::vec2 coverSize, int expectedCalls) {
        SpriteRenderer* cover = coverSize.x > 0.0f ? &Quad({0, 0}, coverSize, Color::White(), wobble) : nullptr;
        if (cover) cover->sortingOrder = 10;
        RenderFrame(1.3f);
        EXPECT_EQ(graphics->Stats().drawCalls, expectedCalls) << "cover " << coverSize.x;
        std::vector<double> out;
        for (int y = 40; y < 160; ++y) {
            double sum = 0.0, weighted = 0.0;
            for (int x = 0; x < size.x; ++x) {
                double v = pixels[std::size_t(y * size.x + x) * 4];
                sum += v;
                weighted += v * x;
            }
            out.push_back(sum > 0.0 ? weighted / sum : -1.0);
        }
        if (cover) cover->GetGameObject().SetActive(false);
        return out;
    };
    std::vector<double> plain = middles({0.0f, 0.0f}, 1);
    // The view is 0.3 times the usual one, so the covers shrink with it: 3.6 x 3.6 still hides all
    // of 1.5 x 3, while 1.35 x 2.7 leaves the corners open.
    std::vector<double> folded = middles(kCoversTheView * 0.3f, 1);    // the stripe drawn moved
    std::vector<double> grabbed = middles(kLeavesTheCorners * 0.3f, 2); // the stripe, then the grab pass
    // The largest differences over all rows are compared, not averages, so a single row that moves
    // differently is enough to fail the last check.
    double grabMoved = 0.0, foldMoved = 0.0, apart = 0.0;
    for (std::size_t row = 0; row < plain.size(); ++row) {
        grabMoved = std::max(grabMoved, std::abs(grabbed[row] - plain[row]));
        foldMoved = std::max(foldMoved, std::abs(folded[row] - plain[row]));
        apart = std::max(apart, std::abs(folded[row] - grabbed[row]));
    }
    EXPECT_GT(grabMoved, 0.5) << "the rows move sideways";
    EXPECT_GT(foldMoved, 0.5) << "the rows move sideways";
    // Moved geometry lands on whole pixels, where the grab's filtered read falls between them.
    EXPECT_LE(apart, 0.6) << "by the same amount, both ways";
}

TEST_F(EffectRender, GridCellsThatReadOnlyClearTexelsAreLeftOutAndThePictureStays) {
    MakeCamera();
    // The left half of the texture is clear, the right half opaque white.
    std::vector<std::uint8_t> half(64 * 64 * 4, 0), full(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x)
            for (int k = 0; k < 4; ++k) half[std::size_t(y * 64 + x) * 4 + std::size_t(k)] = 255;
    Texture halfTexture({64, 64}, half), fullTexture({64, 64}, full);
    Material lit("test-lit", "SpriteLit");
    lit.SetFloat("_Ambient", 1.0f);
    SpriteRenderer& r = Quad({0, 0}, {1, 1}, Color::White(), &lit);
    // The same renderer draws both textures at the same size and place, so the triangle counts and
    // pictures can be compared directly.
    auto draw = [&](const Texture& t, const char* name) {
        r.SetSprite(&Sprites::Add(name, &t, {0, 0, 64, 64}, {0.5f, 0.5f}, 16.0f)); // 4 units, 80 pixels
        RenderFrame();
        return graphics->Stats().triangles;
    };
    int fullTriangles = draw(fullTexture, "test/full");
    std::vector<std::uint8_t> fullPicture = pixels;
    int halfTriangles = draw(halfTexture, "test/half");
    // Leaving out the clear half cannot always halve the count, since cells across the join must
    // stay. With three columns, for example, two would remain: two thirds, still under the limit
    // of three quarters.
    EXPECT_LT(halfTriangles, fullTriangles * 3 / 4) << "the clear half's cells are left out";
    EXPECT_EQ(PixelAtWorld({-1.0f, 0.0f}).r, 0) << "the clear half shows the background";
    // The opaque half is drawn as it was, up to the texel where the halves meet.
    int differing = 0;
    // The halves meet at x = 0, which is pixel 50. Comparison starts at 51, because filtering may
    // mix clear and white texels at the join itself.
    for (int y = 0; y < size.y; ++y)
        for (int x = size.x / 2 + 1; x < size.x; ++x)
            differing += pixels[std::size_t(y * size.x + x) * 4] != fullPicture[std::size_t(y * size.x + x) * 4];
    EXPECT_EQ(differing, 0);
}

TEST_F(EffectRender, ALitSpriteIsDrawnOnCellsAsFineAsTheLightsReachingItAsk) {
    MakeCamera();
    ASSERT_NO_FATAL_FAILURE(CalmWobbleOverTheView());
    Material body("test-body", "SpriteLit");
    body.EnableKeyword("TRANSLUCENT");
    body.SetFloat("_Ambient", 0.1f);
    SpriteRenderer& quad = Quad({0, 0}, {4.0f, 9.0f}, Color::White(), &body); // 80 x 180 pixels
    // A case that leaves out the last two fields gets no veil and a white quad.
    struct Case {
        const char* what;
        glm::vec2 light;
        float range, lighting, seeThrough;
        int triangles;
        float veil = 0.0f;
        float tint = 1.0f; // the quad's grey
    };
    // The counts follow from the cell width: each side is divided by it and rounded up, with two
    // triangles a cell. For 80 x 180 pixels, 64 gives 2 x 3 cells or 12 triangles, 45 gives 2 x 4
    // or 16, 32.4 gives 3 x 6 or 36, and 161 gives 1 x 2 or 4. The full grid of 6 x 6 gives 72.
    // The wobble adds no triangles of its own, as it covers the view.
    const Case cases[] = {
        {"a narrow light on it: the whole grid, six cells a side", {0, 0}, 1.5f, 1, 0, 72},
        {"a wide light: the wobble's cells", {0, 0}, 20.0f, 1, 0, 12},
        {"no light within reach: the wobble's cells", {0, 30}, 1.5f, 1, 0, 12},
        {"lights that do not count for it (a glow): the wobble's cells", {0, 0}, 1.5f, 0, 0, 12},
        {"a spot narrower than the finest cells: the wobble's cells", {0, 0}, 0.3f, 1, 0, 12},
        {"a spot narrower than this quad's finest cells (13 pixels): the wobble's cells", {0, 0}, 0.6f, 1, 0, 12},
        {"fully see-through, which varies over it: the whole grid", {0, 30}, 1.5f, 1, 1.0f, 72},
        {"half see-through: cells 1.4 times as wide (45 pixels)", {0, 30}, 1.5f, 1, 0.5f, 16},
        {"a light allowing cells a little wider than the grid's: 32.4 pixels", {0, 0}, 6.0f, 1, 0, 36},
        {"that light under a veil of 0.75, a quarter of it showing: twice as wide, the wobble's", {0, 0}, 6.0f, 1, 0, 12, 0.75f},
        {"that light counting a quarter: the same", {0, 0}, 6.0f, 0.25f, 0, 12},
        {"a veil of 0.5 over it: 1.4 times as wide (45.8 pixels)", {0, 0}, 6.0f, 1, 0, 16, 0.5f},
        {"the quad half grey, which shows half the light: the same", {0, 0}, 6.0f, 1, 0, 16, 0.0f, 0.5f},
        {"no light within reach, under a veil of 0.75: the wobble's cells for a quarter of its strength (161 pixels)",
         {0, 30}, 1.5f, 1, 0, 4, 0.75f},
    };
    for (const Case& c : cases) {
        // Each case sets everything it depends on, so nothing carries over from the one before and
        // the cases can be reordered.
        Light(body, c.light, c.range, 1.0f);
        body.SetFloat("_Lighting", c.lighting);
        body.SetColor("_OverlayColor", Color{0, 0, 0, c.veil});
        quad.vertexParams.x = c.seeThrough;
        quad.color = Color{c.tint, c.tint, c.tint, 1};
        RenderFrame();
        EXPECT_EQ(graphics->Stats().triangles, c.triangles) << c.what;
    }
    // The wide light's spot on the wider cells, half grey times the light: the ambient 0.1
    // and the light's 1 in the middle, 0.92 of it 4 units away.
    Light(body, {0, 0}, 20.0f, 1.0f);
    // The last case leaves a veil and a white quad behind, so these are set again. _Lighting is
    // not: it is still 1 from that case, and a new last case with another value would change the
    // two pixels below.
    body.SetColor("_OverlayColor", Color{0, 0, 0, 0});
    quad.vertexParams.x = 0.0f;
    quad.color = Color{0.5f, 0.5f, 0.5f, 1};
    RenderFrame();
    EXPECT_NEAR(PixelAtWorld({0.0f, 0.0f}).r, 140, 3);
    EXPECT_NEAR(PixelAtWorld({0.0f, 4.0f}).r, 130, 3);
}

TEST_F(EffectRender, UnderTheWobbleWhatIsAddedTakesCellsAsWideAsItsColourShows) {
    MakeCamera();
    ASSERT_NO_FATAL_FAILURE(CalmWobbleOverTheView());
    Material sprite("test-sprite", "Sprite");
    SpriteRenderer& quad = Quad({0, 0}, {9.0f, 9.0f}, Color::White(), &sprite); // 180 pixels a side
    struct Case {
        const char* what;
        BlendMode blend;
        float grey;
        int triangles;
    };
    // Cells of 64 pixels divide 180 into three a side, 9 cells or 18 triangles; cells of 161
    // pixels need two a side, 4 cells or 8 triangles. The quad reaches beyond the view, which is
    // only 100 pixels wide, yet all of its cells are counted.
    const Case cases[] = {
        {"added, white: the wobble's cells, three a side", BlendMode::Additive, 1.0f, 18},
        {"added, a quarter grey: cells as for a quarter of the strength (161 pixels)", BlendMode::Additive, 0.25f, 8},
        {"blended over what lies under it, a quarter grey: its edges hide and show that at full contrast",
         BlendMode::Alpha, 0.25f, 18},
    };
    for (const Case& c : cases) {
        // The blend mode belongs to the material and the grey to the renderer; both are set for
        // each case, so the order of the cases does not matter.
        sprite.blend = c.blend;
        quad.color = Color{c.grey, c.grey, c.grey, 1};
        RenderFrame();
        EXPECT_EQ(graphics->Stats().triangles, c.triangles) << c.what;
    }
}

TEST_F(EffectRender, ValuesTakenPerVertexHoldInTheCallsAfterTheFirstAndFrameAfterFrame) {
    MakeCamera();
    // The lit quad's values (its material's ambient level, given with its vertices) must
    // reach its call, the second, in every frame, wherever the stream buffers put the frame.
    // It is small enough to be drawn on its own four vertices, not on a grid made of them.
    Quad({0.0f, 3.0f}, {1.0f, 1.0f}, Color::White()).sortingOrder = 0;
    Material lit("test-lit", "SpriteLit");
    lit.SetFloat("_Ambient", 0.5f);
    Quad({0.0f, -2.0f}, {0.5f, 0.5f}, Color{0.5f, 0.5f, 0.5f, 1}, &lit).sortingOrder = 1;
    for (int frame = 0; frame < 3; ++frame) {
        RenderFrame();
        // Two calls are a condition for the rest: if the quads shared one, the frame would no
        // longer test values read in a later call. The lit quad then shows 0.5 grey times 0.5
        // ambient, or 64.
        ASSERT_EQ(graphics->Stats().drawCalls, 2);
        EXPECT_GT(PixelAtWorld({0.0f, 3.0f}).r, 250) << "frame " << frame;
        EXPECT_NEAR(PixelAtWorld({0.0f, -2.0f}).r, 64, 3) << "frame " << frame;
    }
}

TEST_F(EffectRender, BatchingAcrossOrdersKeepsWhatLiesOnTop) {
    MakeCamera();
    Material a("test-a", "Sprite"), b("test-b", "Sprite");
    Quad({0.0f, -3.0f}, {1.0f, 1.0f}, Color{1, 0, 0, 1}, &a).sortingOrder = 0;
    Quad({0.0f, 0.0f}, {1.0f, 1.0f}, Color{0, 1, 0, 1}, &b).sortingOrder = 1;
    // Red and blue use one material, green another. Blue spans -0.1 to 0.9 and green -0.5 to 0.5,
    // so both lie under x = 0.2, while only green is at -0.3. Drawing blue together with red would
    // put it beneath green.
    SpriteRenderer& top = Quad({0.4f, 0.0f}, {1.0f, 1.0f}, Color{0, 0, 1, 1}, &a);
    top.sortingOrder = 2;
    RenderFrame();
    EXPECT_EQ(graphics->Stats().drawCalls, 3) << "blue overlaps green, so it cannot join red";
    Rgba overlap = PixelAtWorld({0.2f, 0.0f});
    EXPECT_GT(overlap.b, 240);
    EXPECT_LT(overlap.g, 10);
    EXPECT_GT(PixelAtWorld({-0.3f, 0.0f}).g, 240);
    EXPECT_GT(PixelAtWorld({0.0f, -3.0f}).r, 240);
    // Away from green, blue may be drawn early with red although its order is still 2, because
    // nothing on screen can show the difference.
    top.GetGameObject().GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    RenderFrame();
    EXPECT_EQ(graphics->Stats().drawCalls, 2) << "apart, red and blue share a draw call";
    EXPECT_GT(PixelAtWorld({0.0f, 3.0f}).b, 240);
    EXPECT_GT(PixelAtWorld({0.2f, 0.0f}).g, 240);
}

TEST_F(EffectRender, AParticleBurstIsDrawnAroundTheEmitter) {
    MakeCamera();
    GameObject& o = scene.CreateObject("Burst");
    o.GetTransform().SetPosition({1.0f, 1.0f, 0.0f});
    auto& ps = o.AddComponent<ParticleSystem>();
    // With no automatic start and no steady rate, Emit is the only source of particles, so the
    // first frame must be empty.
    ps.playOnAwake = false;
    ps.emission.rateOverTime = 0.0f;
    ps.startSpeed = {2.0f, 2.0f};
    ps.startSize = {0.6f, 0.6f};
    ps.shapeAngle = 180.0f;
    ps.startColor = Color{1, 1, 0, 1};
    RenderFrame();
    EXPECT_LT(Brightness(PixelAtWorld({1.0f, 1.0f})), 10);
    ps.Emit(40);
    // A quarter of a second at 2 units a second carries each particle 0.5 units out.
    ps.Simulate(0.25f);
    RenderFrame();
    // Flying out in every direction half a unit: a ring of yellow around the emitter.
    int lit = 0;
    // Walks around the circle in about 20 steps and asks for more than 8 yellow hits, not all of
    // them, since the particles need not be spread evenly.
    for (float a = 0; a < 6.28f; a += 0.314f) {
        Rgba p = PixelAtWorld({1.0f + 0.5f * std::cos(a), 1.0f + 0.5f * std::sin(a)});
        lit += p.r > 100 && p.g > 100 && p.b < 60;
    }
    EXPECT_GT(lit, 8);
    EXPECT_LT(Brightness(PixelAtWorld({-2.0f, -2.0f})), 10);
}

TEST_F(EffectRender, LinesAndTrailsDrawRibbonsInTheirColours) {
    MakeCamera();
    GameObject& lineObject = scene.CreateObject("Line");
    auto& line = lineObject.AddComponent<LineRenderer>();
    line.positions = {{-3, -2, 0}, {3, -2, 0}};
    line.startWidth = line.endWidth = 0.4f;
    line.startColor = Color{1, 0, 0, 1};
    line.endColor = Color{0, 0, 1, 1};
    GameObject& mover = scene.CreateObject("Mover");
    auto& trail = mover.AddComponent<TrailRenderer>();
    trail.time = 10.0f;
    trail.startWidth = trail.endWidth = 0.4f;
    trail.startColor = trail.endColor = Color{0, 1, 0, 1};
    // A frame follows each step, so the trail sees every position on the way instead of one jump.
    // The whole walk takes 0.55 seconds, far less than the trail's time of 10, so its start is
    // still there when drawn.
    for (int i = 0; i <= 10; ++i) {
        mover.GetTransform().SetPosition({-3.0f + 0.6f * float(i), 2.0f, 0.0f});
        scene.Frame(0.05f);
    }
    RenderFrame();
    Rgba left = PixelAtWorld({-2.8f, -2.0f}), right = PixelAtWorld({2.8f, -2.0f});
    EXPECT_GT(left.r, 200);
    EXPECT_GT(right.b, 200);
    EXPECT_GT(PixelAtWorld({0.0f, 2.0f}).g, 200);
    // The trail is 0.4 wide and ends 0.2 from its middle, so 0.6 away nothing may be drawn.
    EXPECT_LT(Brightness(PixelAtWorld({0.0f, 2.6f})), 10);
    // The mover stays where it is: what disappears is the path recorded so far.
    trail.Clear();
    RenderFrame();
    EXPECT_LT(PixelAtWorld({0.0f, 2.0f}).g, 10);
}

TEST_F(EffectRender, RibbonColoursAreClampedToOneLikeVertexColours) {
    MakeCamera();
    GameObject& o = scene.CreateObject("Line");
    auto& line = o.AddComponent<LineRenderer>();
    line.positions = {{-3, 0, 0}, {3, 0, 0}};
    line.startWidth = line.endWidth = 0.5f;
    // Channels given as 0..255 values, as some data does: drawn at full strength, half alpha.
    line.startColor = line.endColor = Color{0.0f, 211.0f, 255.0f, 0.5f};
    RenderFrame();
    Rgba p = PixelAtWorld({0.0f, 0.0f});
    EXPECT_NEAR(p.r, 0, 2);
    EXPECT_NEAR(p.g, 128, 3);
    EXPECT_NEAR(p.b, 128, 3);
}

} // namespace
} // namespace db::testing
