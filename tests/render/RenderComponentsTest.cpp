/*
 * Runs the rendering helpers in small scenes and checks the values they leave behind: material
 * properties, transforms, label texts and active flags, with no pixels read. A typical test builds
 * a `RenderScene`, adds one component, sets its fields before the first frame, steps some frames
 * and then compares. Fixtures hold the setup shared by the lighting, wobble-option and swaying
 * tests. Some of the state is global, namely the game manager instance, the current key-value
 * store and the camera's render size, so the helpers that install the first two also clear them
 * again.
 */
#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "platform/core/Math.h"
#include "platform/gfx/Material.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "render/ColorHandler.h"
#include "render/HideOnAspect.h"
#include "render/LightManager.h"
#include "render/LightTest.h"
#include "render/RemoveOnLowEnd.h"
#include "render/RotationBooster.h"
#include "render/ScreenSizeManager.h"
#include "render/TranslucentEffect.h"
#include "render/WaterWobble.h"
#include "render/WaterWobbleHolder.h"
#include "render/WigglingSprite.h"
#include "render/WigglingSpriteManager.h"
#include "RenderTestScene.h"

#include <filesystem>
#include <limits>

#include <unistd.h>

namespace deepbreath {
namespace {

// Stands in for the game manager where only its resolution setting is read.
struct ResolutionSetting {
    // Held by value, so `GameManager::instance` is valid only while this object lives. Tests may
    // change the resolution through this member, as the global pointer leads to the same object.
    GameManager manager;
    explicit ResolutionSetting(GameManager::Resolution r) {
        manager.resolution = r;
        GameManager::instance = &manager;
    }
    // Runs before `manager` is destroyed, so the global pointer never dangles. It resets to null
    // and not to an earlier value, so two of these must not overlap; in a loop, each is gone
    // before the next is made.
    ~ResolutionSetting() { GameManager::instance = nullptr; }
};

// A light manager that feeds one material with a light limit of 3. Tests that create no
// `ResolutionSetting` run without a game manager from this fixture and expect eight slots.
struct LightFixture : ::testing::Test {
    test::RenderScene world;
    LightManager* manager = nullptr;
    db::Material* material = nullptr;

    void SetUp() override {
        manager = &world.scene.CreateObject("Lights").AddComponent<LightManager>();
        // The registry hands back the stored material, and both the fixture and the manager point
        // at that one, so the tests read exactly what the manager writes.
        material = &db::Materials::Add(db::Material("lit-test", "sprite"));
        LightManager::MaterialSetting setting;
        setting.material = db::AssetRef<db::Material>(material);
        setting.maxLight = 3.0f;
        manager->materials.push_back(setting);
    }
    // The new light enters `manager->lights` by itself when its component is enabled. The
    // component is returned so that a test can set its range, flags or position afterwards, before
    // the next frame packs it.
    LightTest& AddLight(float x) {
        db::GameObject& o = world.scene.CreateObject("Light");
        o.GetTransform().SetPosition({x, 0.0f, 0.0f});
        return o.AddComponent<LightTest>();
    }
};

TEST_F(LightFixture, PacksSixteenOnHighAndEightOtherwise) {
    for (auto [resolution, slots] : {std::pair{GameManager::Resolution::high, 16u},
                                     std::pair{GameManager::Resolution::medium, 8u}}) {
        ResolutionSetting setting(resolution);
        // Twenty lights are more than either slot count, so each slot must be filled: an unused
        // one would hold x = -1000 and fail the check below.
        for (int i = 0; i < 20; ++i) AddLight(static_cast<float>(i) * 0.1f);
        world.Frames(1);
        auto lights = material->GetVectorArray("_Lights");
        ASSERT_EQ(lights.size(), slots);
        EXPECT_EQ(material->IsKeywordEnabled("MANYLIGHTS"), slots == 16u);
        EXPECT_FLOAT_EQ(material->GetFloat("_MaxLight"), 3.0f);
        for (const glm::vec4& l : lights) EXPECT_GT(l.x, -1000.0f);
        // The light objects stay in the scene; only the list is emptied, so the second pass packs
        // its own twenty lights.
        manager->lights.clear();
    }
}

TEST_F(LightFixture, EmptySlotsAndDestroyedLightsLeaveNoGap) {
    LightTest& a = AddLight(0.0f);
    LightTest& b = AddLight(1.0f);
    // The range ends up in z of the slot, so 7 marks this light. It starts in slot 2 and must move
    // up to slot 1 once the middle light is gone.
    AddLight(2.0f).range = 7.0f;
    world.Frames(1);
    world.scene.Destroy(b.GetGameObject());
    (void)a;
    world.Frames(1); // destruction lands at the end of this frame
    // The frame above packed its lights while the destroyed one still existed, so the slots are
    // worked out once more.
    manager->RefreshRects();
    ASSERT_EQ(manager->rects.size(), 8u);
    EXPECT_FLOAT_EQ(manager->rects[1].z, 7.0f);
    for (size_t i = 2; i < 8; ++i) EXPECT_EQ(manager->rects[i], glm::vec4(-1000.0f, 0.0f, 0.0f, 0.0f));
}

// The manager works out the view's part of the conversion once for all its lights, and for
// a view neither turned nor scaled takes the offset alone; each slot must still hold, to the
// bit, what the camera itself gives for that light, however the view is placed (a parented
// view goes the camera's own way), for a light on the view's centre line and one at infinity.
TEST_F(LightFixture, SlotsHoldTheCamerasOwnViewportPoints) {
    // Offset and turned, so a conversion that took the camera's local values for world values
    // would come out wrong under it. Only the last view uses it.
    db::GameObject& rig = world.scene.CreateObject("Rig");
    rig.GetTransform().SetLocalPosition(glm::vec3(1.5f, -2.0f, 0.0f));
    rig.GetTransform().SetLocalRotation(db::RotationZ(-20.0f));
    // The fourth light has the same x, 0.37, as the second view, which makes its horizontal offset
    // from that view exactly zero.
    const glm::vec3 lightAt[] = {{0.3f, -7.1f, 0.0f},
                                 {-4.7f, 2.9f, 1.0f},
                                 {123.4f, -0.01f, -2.0f},
                                 {0.37f, -0.0f, 0.0f},
                                 {std::numeric_limits<float>::infinity(), 1.0f, 0.0f}};
    for (const glm::vec3& p : lightAt) AddLight(0.0f).GetTransform().SetPosition(p);
    struct View {
        const char* what;
        glm::vec3 position;
        float turn;
        glm::vec3 scale;
        float size;
        bool parented;
    };
    const View views[] = {
        {"at rest", {0, 0, -10}, 0, glm::vec3(1), 5, false},
        {"sunk and off centre", {0.37f, -41.3f, -10}, 0, glm::vec3(1), 6, false},
        {"scaled", {1.1f, 2.3f, -10}, 0, {2, 0.5f, 1}, 5, false},
        {"turned and scaled", {-3.1f, 7.7f, -10}, 33, {1.3f, 0.7f, 1}, 4.5f, false},
        {"under a parent", {2, -3, 0}, 10, glm::vec3(1), 5, true},
    };
    db::Transform& view = world.camera->GetTransform();
    for (const View& v : views) {
        SCOPED_TRACE(v.what);
        // The parent changes first and the local pose is set after it, so each view gets the
        // values in the table whatever reparenting does to the pose. Null detaches the camera from
        // the rig again.
        world.camera->GetGameObject().SetParent(v.parented ? &rig : nullptr);
        view.SetLocalPosition(v.position);
        view.SetLocalRotation(db::RotationZ(v.turn));
        view.SetLocalScale(v.scale);
        world.camera->orthographicSize = v.size;
        manager->RefreshRects();
        ASSERT_EQ(manager->rects.size(), 8u);
        for (size_t i = 0; i < std::size(lightAt); ++i) {
            const glm::vec3 expected = world.camera->WorldToViewportPoint(lightAt[i]);
            // Compared by bits because == takes 0 and -0 as equal and a NaN as unequal to itself,
            // and arithmetic on the infinite light can produce a NaN.
            EXPECT_TRUE(db::SameBits(manager->rects[i].x, expected.x)) << i << ": " << manager->rects[i].x << " against " << expected.x;
            EXPECT_TRUE(db::SameBits(manager->rects[i].y, expected.y)) << i << ": " << manager->rects[i].y << " against " << expected.y;
        }
    }
}

TEST_F(LightFixture, HighEndOnlyLightsJoinOnlyWhenEnabledOnHigh) {
    ResolutionSetting setting(GameManager::Resolution::medium);
    LightTest& l = AddLight(0.0f);
    // The light has already joined on being added. It is disabled before the flag is set, because
    // the flag and the resolution are looked at when the light is enabled.
    l.SetEnabled(false);
    l.highEndOnly = true;
    l.SetEnabled(true);
    EXPECT_TRUE(manager->lights.empty());
    // Raising the resolution does not bring the light in, even after a frame; it takes another
    // disable and enable.
    setting.manager.resolution = GameManager::Resolution::high;
    world.Frames(1);
    EXPECT_TRUE(manager->lights.empty());
    l.SetEnabled(false);
    l.SetEnabled(true);
    EXPECT_EQ(manager->lights.size(), 1u);
}

TEST_F(LightFixture, UpdateFrequencyRefreshesOnMultiplesOnly) {
    // Any nine frames in a row hold exactly three multiples of 3, so the result does not depend on
    // the frame number the scene starts with.
    manager->updateFreq = 3;
    AddLight(0.0f);
    int refreshed = 0;
    for (int i = 0; i < 9; ++i) {
        // The version changes when the material is written to, which makes it the sign that a
        // refresh took place.
        uint64_t before = material->Version();
        world.Frames(1);
        if (material->Version() != before) ++refreshed;
    }
    EXPECT_EQ(refreshed, 3);
}

// The zoom is kept while the screen's shape and the factor stay; each change must still
// reach the view, and a size set by anything else is set back.
TEST(ScreenSizeManagerTest, ZoomFollowsTheScreensShapeAndTheFactor) {
    // The expected sizes are camera size times factor over width/height: 6 / 2 = 3 on this wide
    // screen, 6 / 0.5 = 12 on the tall one, and 24 once the factor is 2.
    test::RenderScene world({1000, 500});
    ScreenSizeManager& sizer = world.scene.CreateObject("Sizer").AddComponent<ScreenSizeManager>();
    sizer.cam = world.camera;
    sizer.cameraSize = 6.0f;
    sizer.zoomFactor = 1.0f;
    world.Frames(2);
    EXPECT_FLOAT_EQ(world.camera->orthographicSize, 3.0f);
    db::Camera::SetRenderSize({500, 1000});
    world.Frames(1);
    EXPECT_FLOAT_EQ(world.camera->orthographicSize, 12.0f) << "the screen turned tall";
    sizer.zoomFactor = 2.0f;
    world.Frames(1);
    EXPECT_FLOAT_EQ(world.camera->orthographicSize, 24.0f) << "the factor changed";
    // Neither shape nor factor changes here, so comparing only those two with the last frame would
    // leave the view at 1.
    world.camera->orthographicSize = 1.0f;
    world.Frames(1);
    EXPECT_FLOAT_EQ(world.camera->orthographicSize, 24.0f) << "set by something else";
}

TEST(ColorHandlerTest, DepthFractionIsNotClampedAndDrivesTheOverlay) {
    test::RenderScene world;
    ColorHandler& colors = world.scene.CreateObject("Colors").AddComponent<ColorHandler>();
    colors.maxDepth = 100.0f;
    colors.backgroundColorTop = {1, 1, 1, 1};
    colors.backgroundColorBottom = {0, 0, 0, 1};
    colors.backgroundCurve = db::Curve::Linear(0.0f, 0.0f, 3.0f, 1.0f); // fraction / 3
    db::Material& overlay = db::Materials::Add(db::Material("overlay-test", "sprite"));
    colors.AddToFogColorOverlay(&overlay);
    // Adding the same material twice must keep a single entry.
    colors.AddToFogColorOverlay(&overlay);
    EXPECT_EQ(colors.fogColorOverlay.size(), 1u);
    world.Frames(1);
    colors.SetBrightness(1.0f);
    // A depth of 150 against a maximum of 100 gives a fraction of 1.5. The curve turns it into
    // 0.5, halfway from white to black, and the overlay's alpha becomes 0.2 * 1.5 = 0.3. Clamped
    // to 1, the fraction would give a colour of about 0.67 and an alpha of 0.2.
    world.camera->GetTransform().SetPosition({0.0f, -150.0f, 0.0f});
    world.Frames(1);
    EXPECT_NEAR(colors.FogColor().r, 0.5f, 1e-4f);                        // curve(1.5) = 0.5
    EXPECT_NEAR(overlay.GetColor("_OverlayColor").a, 0.2f * 1.5f, 1e-4f); // depth add 0.2
    EXPECT_NEAR(world.camera->backgroundColor.g, 0.5f, 1e-4f);
}

TEST(ColorHandlerTest, SameBrightnessDoesNotShowTheContinueButton) {
    test::RenderScene world;
    ColorHandler& colors = world.scene.CreateObject("Colors").AddComponent<ColorHandler>();
    db::GameObject& button = world.scene.CreateObject("Continue");
    colors.continueButtonPortrait = &button;
    // The first frame hides the button. Brightness starts at 0, so setting 0 is no change and
    // keeps it hidden, while 0.7 brings it up.
    world.Frames(1);
    EXPECT_FALSE(button.ActiveSelf());
    colors.SetBrightness(0.0f);
    EXPECT_FALSE(button.ActiveSelf());
    colors.SetBrightness(0.7f);
    EXPECT_TRUE(button.ActiveSelf());
}

// Gives each test an empty store in its own folder and makes it the current one, which is where
// the wobble holder looks up its mode.
struct WobbleFixture : ::testing::Test {
    // One folder per test process: ctest runs the tests of this fixture side by side.
    std::string dir = (std::filesystem::temp_directory_path() /
                       ("db-wobble-test-" + std::to_string(::getpid()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                          .string();
    std::unique_ptr<db::KeyValueStore> store;
    void SetUp() override {
        // Process ids are reused, so a folder left by an earlier run could otherwise bring in old
        // values.
        std::filesystem::remove_all(dir);
        store = std::make_unique<db::KeyValueStore>(dir);
        db::KeyValueStore::SetCurrent(store.get());
    }
    void TearDown() override {
        // The order matters: first nothing refers to the store any more, then the store is closed,
        // and only then is its folder deleted.
        db::KeyValueStore::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(WobbleFixture, StoredModesShowOrHideTheWobblerAndLabelTheButton) {
    struct Case {
        int stored;
        bool visible;
        const char* label;
    };
    // Mode 1 is the odd one: the wobbler object is hidden, yet the button still reads as on. Only
    // 2 counts as off for the label.
    for (Case c : {Case{0, true, "options_underwaterfx: ui_on"}, Case{2, false, "options_underwaterfx: ui_off"},
                   Case{1, false, "options_underwaterfx: ui_on"}}) {
        test::RenderScene world;
        // Stored before the holder's first frame, since the mode is applied when the holder
        // starts.
        store->SetInt("WobbleMode", c.stored);
        db::GameObject& wobbler = world.scene.CreateObject("Wobbler");
        db::Text& label = world.scene.CreateObject("Label").AddComponent<db::Text>();
        WaterWobbleHolder& holder = world.scene.CreateObject("Holder").AddComponent<WaterWobbleHolder>();
        holder.wobbler = &wobbler;
        holder.optionText = &label;
        world.Frames(1);
        EXPECT_EQ(wobbler.ActiveSelf(), c.visible) << c.stored;
        EXPECT_EQ(label.text, c.label) << c.stored;
    }
}

TEST_F(WobbleFixture, StartingAppliesTheModeWithoutStoringIt) {
    test::RenderScene world;
    world.scene.CreateObject("Holder").AddComponent<WaterWobbleHolder>();
    world.Frames(1);
    EXPECT_FALSE(store->HasKey("WobbleMode")) << "nothing chosen, nothing to save";
}

TEST_F(WobbleFixture, TogglingStoresOffAsTwoAndBackToZero) {
    test::RenderScene world;
    WaterWobbleHolder& holder = world.scene.CreateObject("Holder").AddComponent<WaterWobbleHolder>();
    world.Frames(1);
    holder.ToggleMode();
    // The default of -1 tells a missing key from a stored 0 or 2. With nothing stored the effect
    // counts as on, so the first toggle turns it off.
    EXPECT_EQ(store->GetInt("WobbleMode", -1), 2);
    holder.ToggleMode();
    EXPECT_EQ(store->GetInt("WobbleMode", -1), 0);
}

TEST(WaterWobbleTest, TilesWrapInsideTheirBand) {
    test::RenderScene world;
    db::GameObject& band = world.scene.CreateObject("Band");
    db::GameObject& tile = world.scene.CreateObject("Tile", &band);
    // The tile moves by 0.8 * 0.25 = 0.2 to 5.1, past the band's half width of 5, and comes back
    // in one full margin of 10 to the left, at -4.9.
    tile.GetTransform().SetLocalPosition(glm::vec3(4.9f, 0.0f, 0.0f));
    WaterWobble& wobble = band.AddComponent<WaterWobble>();
    wobble.followSurface = false;
    wobble.wobblerMargin = 10.0f;
    wobble.moveSpeed = 0.8f;
    wobble.wobblers.emplace_back(&tile.GetTransform());
    // A frame of zero length gets the component started without moving the tile, so only the
    // second frame counts.
    world.scene.Frame(0.0f);
    world.scene.Frame(0.25f); // moves 0.2 to the right
    EXPECT_NEAR(tile.GetTransform().LocalPosition().x, -4.9f, 1e-4f);
}

TEST(WigglingSpriteManagerTest, CullingPeriodFollowsTheCameraSpeed) {
    // The figures fit a whole-number division of 20 by the speed, with the speed cut to a whole
    // number and kept at 1 or more: 20 / 3 = 6, 20 / 1 = 20 and 20 / 25 = 0.
    EXPECT_EQ(WigglingSpriteManager::CullingPeriod(3.7f), 6);
    EXPECT_EQ(WigglingSpriteManager::CullingPeriod(0.5f), 20);
    EXPECT_EQ(WigglingSpriteManager::CullingPeriod(25.0f), 0);
}

// A scene swaying every frame, with decorations of a one-unit sprite where the cases put them.
struct SwayScene {
    test::RenderScene world;
    WigglingSpriteManager* manager = nullptr;

    SwayScene() {
        manager = &world.scene.CreateObject("Wigglers").AddComponent<WigglingSpriteManager>();
        manager->updateFrequency = 1;
    }
    // The sprite and the child are in place before the swaying component is added, so it finds the
    // decoration complete from the start.
    WigglingSprite& Decoration(float y, bool carriesChild) {
        db::GameObject& o = world.scene.CreateObject("Weed");
        o.GetTransform().SetLocalPosition(glm::vec3(0.0f, y, 0.0f));
        o.AddComponent<db::SpriteRenderer>().SetSprite(db::Sprites::Find("builtin/white"));
        if (carriesChild) world.scene.CreateObject("Leaf", &o);
        return o.AddComponent<WigglingSprite>();
    }
    // Whether the decoration turned over ten frames, once every decoration has been checked.
    static bool Turns(SwayScene& s, WigglingSprite& w) {
        // The first ten frames let the culling settle; only the second ten are measured. Rotations
        // are compared exactly, since a decoration that is left alone keeps its rotation
        // unchanged. Each call moves the scene on by twenty frames.
        s.world.Frames(10);
        const glm::quat before = w.GetTransform().LocalRotation();
        s.world.Frames(10);
        return w.GetTransform().LocalRotation() != before;
    }
};

TEST(WigglingSpriteManagerTest, SwaysWhatShowsNearTheViewAndEverythingThatCarriesMore) {
    struct Case {
        const char* what;
        float y;
        bool carriesChild;
        bool turns;
    };
    // A child turns along with its parent, so the last case must sway although it lies as far off
    // as the second, which is left still.
    for (const Case& c : {Case{"in view", 3.0f, false, true}, Case{"far below the view", -40.0f, false, false},
                          Case{"far below, carrying a child", -40.0f, true, true}}) {
        SwayScene s;
        WigglingSprite& w = s.Decoration(c.y, c.carriesChild);
        EXPECT_EQ(SwayScene::Turns(s, w), c.turns) << c.what;
    }
}

TEST(WigglingSpriteManagerTest, ADecorationComingIntoViewShowsTheSwayOfTheMoment) {
    SwayScene s;
    WigglingSprite& w = s.Decoration(-40.0f, false);
    // Checks the starting point: unless the decoration is at rest out of view, the jump below
    // proves nothing.
    ASSERT_FALSE(SwayScene::Turns(s, w));
    // The view jumps to it: in the very next frame it shows the turn of the moment (swaying
    // it again at this time changes nothing), and it goes on turning.
    s.world.camera->GetTransform().SetPosition(glm::vec3(0.0f, -38.0f, 0.0f));
    s.world.Frames(1);
    const glm::quat shown = w.GetTransform().LocalRotation();
    // A turn left over from before the jump would be caught here, as this call would move it on to
    // the current one.
    w.DoUpdate(static_cast<float>(s.world.scene.GetTime().GameTime()));
    EXPECT_EQ(w.GetTransform().LocalRotation(), shown);
    EXPECT_TRUE(SwayScene::Turns(s, w));
}

TEST(TranslucentEffectTest, HollowCentreTurnsWithTheCarriedPose) {
    TranslucentEffect effect;
    effect.hollowCenter = {1, 2};
    effect.hollowExtent = {3, 4};
    struct Case {
        Jelly::Rotation rotation;
        glm::vec4 expected;
    };
    // With centre (1, 2) and extent (3, 4), `jelly` gives the centre as (y, -x) and `dragging` as
    // (y, x), both with the extent's sides swapped, while `moose` passes everything through
    // unchanged.
    for (Case c : {Case{Jelly::Rotation::jelly, {2, -1, 4, 3}}, Case{Jelly::Rotation::dragging, {2, 1, 4, 3}},
                   Case{Jelly::Rotation::moose, {1, 2, 3, 4}}}) {
        effect.rotation = c.rotation;
        EXPECT_EQ(effect.CenterValue(), c.expected);
    }
}

TEST(RotationBoosterTest, ParentAngleIsTakenAsSignedBeforeBoosting) {
    test::RenderScene world;
    db::GameObject& parent = world.scene.CreateObject("Tentacle");
    // 350 degrees is -10 as a signed angle, and doubled it is -20. `DeltaAngle` brings the tip's
    // angle into signed form too, so a stored 340 also reads as -20.
    parent.GetTransform().SetLocalEulerAngles({0, 0, 350});
    db::GameObject& tip = world.scene.CreateObject("Tip", &parent);
    tip.AddComponent<rotationbooster>().boost = 2.0f;
    world.Frames(1);
    EXPECT_NEAR(db::DeltaAngle(0.0f, tip.GetTransform().LocalEulerAngles().z), -20.0f, 1e-3f);
}

TEST(RotationBoosterTest, ATipTurnedOutOfThePlaneKeepsItsOtherAngles) {
    test::RenderScene world;
    db::GameObject& parent = world.scene.CreateObject("Tentacle");
    parent.GetTransform().SetLocalEulerAngles({0, 0, 10});
    db::GameObject& tip = world.scene.CreateObject("Tip", &parent);
    // The tilt about x must survive while z is set from the parent: 10 * 2 = 20, with x still at
    // 30.
    tip.GetTransform().SetLocalEulerAngles({30, 0, 0});
    tip.AddComponent<rotationbooster>().boost = 2.0f;
    world.Frames(1);
    const glm::vec3 e = tip.GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.x, 30.0f, 1e-3f);
    EXPECT_NEAR(db::DeltaAngle(0.0f, e.z), 20.0f, 1e-3f);
}

TEST(RemoveOnLowEndTest, MemoryLimitIsSixHundredMegabytes) {
    using S = RemoveOnLowEnd::Setting;
    // The limit is inclusive: 600 is removed and 601 stays. This setting looks at memory even when
    // the last argument, the mobile flag, is false, whereas `AllMobile` goes by that flag alone
    // and ignores memory.
    EXPECT_TRUE(RemoveOnLowEnd::ShouldRemove(S::RAM512OrBelow, 600, false));
    EXPECT_FALSE(RemoveOnLowEnd::ShouldRemove(S::RAM512OrBelow, 601, false));
    EXPECT_FALSE(RemoveOnLowEnd::ShouldRemove(S::AllMobile, 100, false));
    EXPECT_TRUE(RemoveOnLowEnd::ShouldRemove(S::AllMobile, 4000, true));
}

TEST(HideOnAspectTest, SquareScreenCountsAsNarrow) {
    // Width over height is exactly 1, the border case. It falls on the narrow side, so the `show`
    // list is switched off and the `hide` list on.
    test::RenderScene world({800, 800});
    db::GameObject& wide = world.scene.CreateObject("Wide");
    db::GameObject& narrow = world.scene.CreateObject("Narrow");
    HideOnAspect& h = world.scene.CreateObject("Switch").AddComponent<HideOnAspect>();
    h.show.emplace_back(&wide);
    h.hide.emplace_back(&narrow);
    world.Frames(1);
    EXPECT_FALSE(wide.ActiveSelf());
    EXPECT_TRUE(narrow.ActiveSelf());
}

} // namespace
} // namespace deepbreath
