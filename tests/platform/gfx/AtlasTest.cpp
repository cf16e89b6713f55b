#include "OffscreenGL.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <stb_image_write.h>

#include "platform/core/Log.h"
#include "platform/data/JsonFile.h"
#include "platform/gfx/SpriteRenderer.h"

namespace db::testing {
namespace {

using Atlas = OffscreenGL;

// A page file of 2x2 red and blue texels in the temporary folder, named for this process.
std::filesystem::path SmallPage(const std::string& name) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       (name + "_" + std::to_string(::getpid()) + ".png");
    const std::uint8_t rgba[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    EXPECT_TRUE(stbi_write_png(file.string().c_str(), 2, 2, 4, rgba, 8));
    return file;
}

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
    const Sprite* wipe = Sprites::Find("ui/fade_wipe_edge");
    ASSERT_NE(wipe, nullptr);
    EXPECT_NEAR(wipe->WorldSize().x, 25.6f, 0.05f);
    EXPECT_NEAR(wipe->WorldSize().y, 1.6f, 0.05f);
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

// An arm of the boss is drawn on the canvas of its widest swing (360 x 560 px, the root 30 px
// above the bottom, as the manifest says); marked "trim", only its visible part is packed,
// placed where the canvas put it: the root at the pivot, the canvas's far corner not drawn.
TEST_F(Atlas, ATrimmedSpriteKeepsOnlyItsVisiblePixelsWhereItsCanvasPutThem) {
    const Sprite* arm = Sprites::Find("boss/arm_idle_00");
    ASSERT_NE(arm, nullptr);
    const glm::vec2 canvas{3.6f, 5.6f};
    const glm::vec2 canvasLo = -glm::vec2(0.5f, 30.0f / 560.0f) * canvas, canvasHi = canvasLo + canvas;
    const glm::vec2 lo = -arm->Pivot() * arm->WorldSize(), hi = lo + arm->WorldSize();
    EXPECT_LT(arm->WorldSize().x * arm->WorldSize().y, 0.5f * canvas.x * canvas.y);
    EXPECT_GE(lo.x, canvasLo.x - 1e-3f);
    EXPECT_GE(lo.y, canvasLo.y - 1e-3f);
    EXPECT_LE(hi.x, canvasHi.x + 1e-3f);
    EXPECT_LE(hi.y, canvasHi.y + 1e-3f);
    MakeCamera(3.0f);
    auto& r = scene.CreateObject("Arm").AddComponent<SpriteRenderer>();
    r.SetSprite(arm);
    RenderFrame();
    int root = 0;
    for (float x = -0.4f; x <= 0.4f; x += 0.02f) root = std::max(root, Brightness(PixelAtWorld({x, 0.2f})));
    EXPECT_GT(root, 100) << "the arm's root sits on the pivot";
    EXPECT_LT(Brightness(PixelAtWorld({canvasLo.x + 0.1f, 2.5f})), 10) << "the canvas's clear side is not drawn";
}

// A page file read as it is first drawn, or read ahead on another thread (Texture::Prefetch),
// draws the same; a page that cannot be read says so when drawn, from the drawing thread.
TEST_F(Atlas, PagesReadAheadDrawAsPagesReadWhenDrawn) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("db_page_" + std::to_string(::getpid()) + ".png");
    // Top row red, bottom row blue, as the atlas tool writes them (top row first).
    const std::uint8_t rgba[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(stbi_write_png(file.string().c_str(), 2, 2, 4, rgba, 8));
    MakeCamera(2.0f);
    auto& r = scene.CreateObject("Page").AddComponent<SpriteRenderer>();
    r.GetTransform().SetLocalScale(glm::vec3(2.0f));
    struct Case {
        const char* name;
        std::string file;
        glm::ivec2 size;
        bool readAhead;
        bool drawn;
    };
    const Case cases[] = {
        {"read when drawn", file.string(), {2, 2}, false, true},
        {"read ahead", file.string(), {2, 2}, true, true},
        {"missing, read ahead", file.string() + ".missing", {2, 2}, true, false},
        {"another size, read ahead", file.string(), {4, 2}, true, false},
    };
    for (const Case& c : cases) {
        auto page = std::make_unique<Texture>(c.file, c.size);
        if (c.readAhead) page->Prefetch();
        r.SetSprite(&Sprites::Add("test/page", page.get(), {0, 0, 2, 2}, {0.5f, 0.5f}, 2.0f));
        LogCapture log;
        RenderFrame();
        if (c.drawn) {
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.name;
            EXPECT_GT(PixelAtWorld({0.0f, 0.5f}).r, 200) << c.name << ": the top row on top";
            EXPECT_GT(PixelAtWorld({0.0f, -0.5f}).b, 200) << c.name;
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.name;
            EXPECT_NE(log.Lines().at(0).text.find(c.file), std::string::npos) << c.name;
        }
        r.SetSprite(nullptr);
    }
    Sprites::Add("test/page", nullptr, {0, 0, 2, 2}, {0.5f, 0.5f}, 2.0f); // its pages are gone
    std::filesystem::remove(file);
}

// A page of grey art keeps two channels, of white art one; drawn, they give the premultiplied
// RGBA they stand for (over blue, so that their alpha shows as much as their colour), and a
// file with other channels than the table says is not taken for one.
TEST_F(Atlas, PagesOfFewerChannelsDrawAsThePremultipliedColourTheyKeep) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("db_texels_" + std::to_string(::getpid()) + ".png");
    MakeCamera(2.0f, Color{0.0f, 0.0f, 1.0f, 1.0f});
    auto& r = scene.CreateObject("Page").AddComponent<SpriteRenderer>();
    r.GetTransform().SetLocalScale(glm::vec3(2.0f));
    struct Case {
        const char* name;
        int channels; // in the file
        std::uint8_t texel[4];
        Texels texels; // what the table says
        bool drawn;
        Rgba overBlue;
    };
    const Case cases[] = {
        {"white at half alpha", 1, {128}, Texels::Alpha, true, {128, 128, 255, 255}},
        {"grey at half alpha", 2, {64, 128}, Texels::GreyAlpha, true, {64, 64, 191, 255}},
        {"black, opaque", 2, {0, 255}, Texels::GreyAlpha, true, {0, 0, 0, 255}},
        {"colour said to be white", 4, {200, 0, 0, 255}, Texels::Alpha, false, {}},
        {"grey said to be white", 2, {64, 128}, Texels::Alpha, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), c.texel, c.texel + c.channels);
        const int row = 2 * c.channels;
        ASSERT_TRUE(stbi_write_png(file.string().c_str(), 2, 2, c.channels, pixels.data(), row));
        auto page = std::make_unique<Texture>(file.string(), glm::ivec2(2, 2), c.texels);
        page->Prefetch();
        r.SetSprite(&Sprites::Add("test/texels", page.get(), {0, 0, 2, 2}, {0.5f, 0.5f}, 2.0f));
        LogCapture log;
        RenderFrame();
        const Rgba got = PixelAtWorld({0.0f, 0.0f});
        if (c.drawn) {
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.name;
            EXPECT_NEAR(got.r, c.overBlue.r, 2) << c.name;
            EXPECT_NEAR(got.g, c.overBlue.g, 2) << c.name;
            EXPECT_NEAR(got.b, c.overBlue.b, 2) << c.name;
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.name;
            EXPECT_NE(log.Lines().at(0).text.find(file.string()), std::string::npos) << c.name;
            EXPECT_NE(log.Lines().at(0).text.find("channels"), std::string::npos) << c.name;
        }
        r.SetSprite(nullptr);
    }
    Sprites::Add("test/texels", nullptr, {0, 0, 2, 2}, {0.5f, 0.5f}, 2.0f); // its pages are gone
    std::filesystem::remove(file);
}

// The built atlas keeps grey and white art in fewer channels, but for art marked to share
// its coloured group's page.
TEST_F(Atlas, GreyAndWhiteArtIsPackedOnPagesOfFewerChannels) {
    const struct {
        const char* sprite;
        Texels texels;
    } cases[] = {
        {"effects/glow", Texels::Alpha},
        {"environment/light_rays", Texels::Alpha},
        {"ui/fade_wipe_edge", Texels::GreyAlpha},
        {"creatures/jelly_pulse_00", Texels::Rgba},
        {"creatures/jelly_whirl", Texels::Rgba},
    };
    for (const auto& c : cases) {
        const Sprite* s = Sprites::Find(c.sprite);
        ASSERT_NE(s, nullptr) << c.sprite;
        EXPECT_EQ(s->GetTexture()->StoredAs(), c.texels) << c.sprite;
    }
    EXPECT_EQ(Sprites::Find("creatures/jelly_whirl")->GetTexture(),
              Sprites::Find("creatures/jelly_pulse_00")->GetTexture());
}

// A moose's stroke ends on the frame it starts from, its glide being that frame too: the
// frames, the same to the pixel, are one rectangle of the page, while the frames between
// keep their own.
TEST_F(Atlas, FramesTheSameToThePixelShareOneRectangle) {
    const Sprite* glide = Sprites::Find("creatures/moose_glide_00");
    const Sprite* first = Sprites::Find("creatures/moose_stroke_00");
    const Sprite* last = Sprites::Find("creatures/moose_stroke_05");
    const Sprite* between = Sprites::Find("creatures/moose_stroke_02");
    ASSERT_TRUE(glide && first && last && between);
    for (const Sprite* same : {first, last}) {
        EXPECT_EQ(same->GetTexture(), glide->GetTexture()) << same->Name();
        EXPECT_EQ(same->TextureRect(), glide->TextureRect()) << same->Name();
        EXPECT_EQ(same->Pivot(), glide->Pivot()) << same->Name();
    }
    EXPECT_EQ(between->GetTexture(), glide->GetTexture());
    EXPECT_NE(between->TextureRect(), glide->TextureRect());
}

// The panel's body between its rounded borders is one column repeated, kept once in the page
// and stretched back as drawn; a slider's fill, a gradient from end to end, is not one column
// and is kept whole.
TEST_F(Atlas, StretchableArtKeepsAMiddleOfOneRepeatedColumnOnce) {
    const Sprite* panel = Sprites::Find("ui/panel");
    const Sprite* fill = Sprites::Find("ui/slider_fill");
    ASSERT_TRUE(panel && fill);
    EXPECT_EQ(panel->PixelSize(), glm::vec2(600, 800));
    EXPECT_EQ(panel->Columns().at, 48);
    EXPECT_EQ(panel->Columns().count, 600 - 2 * 48);
    EXPECT_EQ(panel->TextureRect().z, 2 * 48 + 1);
    EXPECT_EQ(panel->Rows().count, 1) << "its body is a gradient from top to bottom";
    EXPECT_EQ(fill->TextureRect().z, 440);
    EXPECT_EQ(fill->Columns().count, 1);
}

// The atlas tool run on art of its own in a fresh folder: a manifest, PNGs under art/ and the
// pages and table under out/. Its exit status and what it printed are kept.
struct AtlasToolRun {
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("db_atlas_tool_" + std::to_string(::getpid()));
    int status = -1;
    std::string printed;

    AtlasToolRun() {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "art" / "t");
        std::filesystem::create_directories(root / "out");
    }
    ~AtlasToolRun() { std::filesystem::remove_all(root); }

    std::string Manifest() const { return (root / "manifest.json").string(); }
    // A w x h PNG, clear but for an opaque white block of columns [x0, x1) and rows [y0, y1)
    // counted from the top.
    void Art(const std::string& name, int w, int h, int x0, int y0, int x1, int y1) const {
        std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4, 0);
        for (int y = y0; y < y1; ++y)
            std::fill_n(&rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x0)) * 4], std::size_t(x1 - x0) * 4, 255);
        EXPECT_TRUE(stbi_write_png((root / "art" / (name + ".png")).string().c_str(), w, h, 4, rgba.data(), w * 4));
    }
    void Pack(const Json& sprites) {
        std::ofstream(Manifest()) << Json{{"pixelsPerUnit", 100}, {"sprites", sprites}}.dump();
        std::string command = "'" DEEPBREATH_ATLAS_PACK "' '" + Manifest() + "' '" + (root / "art").string() + "' '" +
                              (root / "out").string() + "'";
        for (const auto& item : sprites.items()) command += " '" + item.key() + "'";
        const std::string log = (root / "printed.txt").string();
        status = std::system((command + " >'" + log + "' 2>&1").c_str());
        std::ostringstream text;
        text << std::ifstream(log).rdbuf();
        printed = text.str();
    }
    Json Table() const { return ReadJsonFile((root / "out" / "atlas.json").string()); }
};

// Art rasterised at a fraction of 100 px per unit ("scale" in the manifest, a 40 x 20 px
// canvas drawn as 20 x 10) is drawn where the same art at full size is: the same canvas, and
// trimmed, its visible block with the one clear texel round it of its own raster.
TEST(AtlasTool, ArtRasterisedAtAScaleKeepsItsWorldSizeAndPivot) {
    AtlasToolRun run;
    struct Case {
        const char* name;
        float scale;
        bool trim;
    } const cases[] = {{"t/full", 1.0f, false}, {"t/half", 0.5f, false},
                       {"t/full_trimmed", 1.0f, true}, {"t/half_trimmed", 0.5f, true}};
    Json sprites = Json::object();
    for (const Case& c : cases) {
        // The block: columns 8..24 and rows 4..12 from the top of the full-size canvas.
        const int k = c.scale < 1.0f ? 2 : 1;
        run.Art(c.name, 40 / k, 20 / k, 8 / k, 4 / k, 24 / k, 12 / k);
        sprites[c.name] = {{"pivot", {0.25, 0.2}}, {"size", {40, 20}}, {"trim", c.trim}};
        if (c.scale < 1.0f) sprites[c.name]["scale"] = c.scale;
    }
    run.Pack(sprites);
    ASSERT_EQ(run.status, 0) << run.printed;
    const Json table = run.Table();
    // In world units from the pivot: the canvas (0.4 x 0.2 at 100 px per unit) and the block.
    const glm::vec2 canvasLo{-0.1f, -0.04f}, canvasHi{0.3f, 0.16f};
    const glm::vec2 blockLo{-0.02f, 0.04f}, blockHi{0.14f, 0.12f};
    for (const Case& c : cases) {
        const Json& s = table.at("sprites").at(c.name);
        const float ppu = s.value("pixelsPerUnit", table.at("pixelsPerUnit").get<float>());
        EXPECT_FLOAT_EQ(ppu, 100.0f * c.scale) << c.name;
        const glm::vec2 size = glm::vec2(s.at("rect").at(2).get<float>(), s.at("rect").at(3).get<float>()) / ppu;
        const glm::vec2 lo = -glm::vec2(s.at("pivot").at(0).get<float>(), s.at("pivot").at(1).get<float>()) * size;
        const glm::vec2 hi = lo + size;
        const glm::vec2 wantLo = c.trim ? blockLo - 1.0f / ppu : canvasLo;
        const glm::vec2 wantHi = c.trim ? blockHi + 1.0f / ppu : canvasHi;
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_NEAR(lo[axis], wantLo[axis], 1e-4f) << c.name << ", axis " << axis;
            EXPECT_NEAR(hi[axis], wantHi[axis], 1e-4f) << c.name << ", axis " << axis;
        }
    }
}

// A raster scale that is no positive number, or a pivot or size that is not two numbers, is
// named where it stands (rather than stopping the tool on the manifest library's exception);
// a file that was not rasterised at its scale (it would be drawn twice as large) is named
// with both sizes.
TEST(AtlasTool, ABadScalePivotOrSizeIsAnErrorNamingTheManifestAndThePlace) {
    AtlasToolRun run;
    run.Art("t/rock", 40, 20, 0, 0, 40, 20);
    const std::string at = run.Manifest() + ": at /sprites/t~1rock/";
    struct Case {
        const char* key;
        Json value;
        std::vector<std::string> said;
    } const cases[] = {
        {"scale", -0.5, {at + "scale", "-0.5"}},
        {"scale", 0, {at + "scale", "above 0"}},
        {"scale", "half", {at + "scale", "\"half\""}},
        {"scale", 0.5, {(run.root / "art" / "t" / "rock.png").string(), "40x20", "20x10"}},
        {"pivot", "middle", {at + "pivot: two numbers"}},
        {"pivot", {0.5}, {at + "pivot: two numbers"}},
        {"size", {40, "20"}, {at + "size: two numbers"}},
        {"size", 40, {at + "size: two numbers"}},
    };
    for (const Case& c : cases) {
        Json entry = {{"pivot", {0.5, 0.5}}, {"size", {40, 20}}};
        entry[c.key] = c.value;
        run.Pack({{"t/rock", entry}});
        EXPECT_NE(run.status, 0) << c.key << " " << c.value.dump();
        for (const std::string& part : c.said)
            EXPECT_NE(run.printed.find(part), std::string::npos) << c.key << " " << c.value.dump() << ": " << run.printed;
    }
}

// The far scenery is rasterised at half the pixels per unit, and drawn on its canvas still:
// the rock's visible part fills most of the canvas's width and stays within it.
TEST(AtlasTool, TheBuiltFarSceneryIsStoredAtItsRasterScale) {
    const Sprite* rock = Sprites::Find("environment/rock_far_a");
    ASSERT_NE(rock, nullptr);
    EXPECT_FLOAT_EQ(rock->PixelsPerUnit(), 50.0f);
    const glm::vec2 canvas{9.0f, 3.6f};
    const glm::vec2 canvasLo = -glm::vec2(0.5f, 30.0f / 360.0f) * canvas;
    const glm::vec2 lo = -rock->Pivot() * rock->WorldSize(), hi = lo + rock->WorldSize();
    EXPECT_GT(rock->WorldSize().x, 0.8f * canvas.x);
    EXPECT_GE(lo.x, canvasLo.x - 1e-3f);
    EXPECT_GE(lo.y, canvasLo.y - 1e-3f);
    EXPECT_LE(hi.x, canvasLo.x + canvas.x + 1e-3f);
    EXPECT_LE(hi.y, canvasLo.y + canvas.y + 1e-3f);
}

// The installed icon is rasterised from its own file, and the ripples meant behind a selected
// button are not in the scene's menus: the game never draws them, so no page holds them.
TEST_F(Atlas, ArtTheGameDoesNotDrawIsLeftOutOfThePages) {
    EXPECT_EQ(Sprites::Find("ui/app_icon"), nullptr);
    EXPECT_EQ(Sprites::Find("ui/button_rings_00"), nullptr);
    EXPECT_NE(Sprites::Find("ui/button_normal"), nullptr);
}

// A group held back is left out of the reading ahead: the other pages are read and uploaded
// while its own are not even read, until the game asks for them; then they come too.
TEST_F(Atlas, AHeldBackGroupsPagesAreReadOnlyOnceAskedFor) {
    const Texture* body = Sprites::Find("boss/body")->GetTexture();
    const Texture* whirl = Sprites::Find("boss/whirl")->GetTexture();
    ASSERT_NE(body, whirl) << "the boss's art fills a coloured page and a page of white art";
    const std::vector<const Texture*> others = {Sprites::Find("creatures/jelly_pulse_00")->GetTexture(),
                                                Sprites::Find("environment/sky")->GetTexture(),
                                                Sprites::Find("ui/panel")->GetTexture(),
                                                Sprites::Find("effects/glow")->GetTexture()};
    auto upTill = [](const std::vector<const Texture*>& pages, auto&& whileReading) {
        for (int frame = 0; frame < 20000; ++frame) {
            if (std::all_of(pages.begin(), pages.end(), [](const Texture* p) { return p->Settled(); })) return true;
            Sprites::ReadPagesAhead();
            whileReading();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    Sprites::HoldBack("boss");
    ASSERT_FALSE(body->Settled()) << "a new context has no pages up";
    EXPECT_TRUE(upTill(others, [&] {
        EXPECT_FALSE(body->Reading());
        EXPECT_FALSE(whirl->Reading());
    }));
    for (int frame = 0; frame < 20; ++frame) Sprites::ReadPagesAhead();
    EXPECT_FALSE(body->Settled());
    EXPECT_FALSE(whirl->Settled());
    Sprites::Prepare("boss");
    EXPECT_TRUE(upTill({body, whirl}, [] {}));
}

// Pages read ahead while play goes on: never more than two on their way at once, one
// uploaded a frame, and every page, a missing one too, done with in the end.
TEST_F(Atlas, PagesReadAheadTwoAtATimeAndAreUploadedOneAFrame) {
    const std::filesystem::path file = SmallPage("db_ahead");
    std::vector<std::unique_ptr<Texture>> pages;
    for (int i = 0; i < 5; ++i) pages.push_back(std::make_unique<Texture>(file.string(), glm::ivec2(2, 2)));
    pages.push_back(std::make_unique<Texture>(file.string() + ".missing", glm::ivec2(2, 2)));
    std::vector<const Texture*> order;
    for (const auto& p : pages) order.push_back(p.get());
    LogCapture log;
    int frames = 0;
    auto settled = [&] { return std::count_if(pages.begin(), pages.end(), [](auto& p) { return p->Settled(); }); };
    while (settled() < static_cast<long>(pages.size()) && frames < 10000) {
        const long before = settled();
        Texture::ReadAhead(order, 2);
        ++frames;
        EXPECT_LE(std::count_if(pages.begin(), pages.end(), [](auto& p) { return p->Reading(); }), 2);
        EXPECT_LE(settled() - before, 1) << "one upload a frame";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(settled(), static_cast<long>(pages.size()));
    EXPECT_GE(frames, static_cast<int>(pages.size()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the missing page says so";
    for (int i = 0; i < 5; ++i) EXPECT_NE(pages[static_cast<size_t>(i)]->GLHandle(), 0u);
    std::filesystem::remove(file);
}

// Pages up in one context are not up in the next (a new window, a lost context): they are
// read ahead again, and the names they held in the old one stop none of the others.
TEST_F(Atlas, PagesUpBeforeANewContextAreReadAheadAgain) {
    const std::filesystem::path file = SmallPage("db_again");
    std::vector<std::unique_ptr<Texture>> pages;
    std::vector<const Texture*> order;
    for (int i = 0; i < 4; ++i) {
        pages.push_back(std::make_unique<Texture>(file.string(), glm::ivec2(2, 2)));
        order.push_back(pages.back().get());
    }
    auto readAhead = [&] {
        int frames = 0;
        auto settled = [&] { return std::all_of(order.begin(), order.end(), [](const Texture* p) { return p->Settled(); }); };
        for (; !settled() && frames < 10000; ++frames) {
            Texture::ReadAhead(order, 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return settled();
    };
    ASSERT_TRUE(readAhead());
    Texture::ForgetAllGL();
    EXPECT_FALSE(pages[0]->Settled());
    Texture::ReadAhead(order, 2);
    EXPECT_TRUE(pages[0]->Reading() && pages[1]->Reading()) << "read again, two at once";
    EXPECT_TRUE(readAhead());
    std::filesystem::remove(file);
}

} // namespace
} // namespace db::testing
