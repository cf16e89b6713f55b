// The menu widgets in a headless canvas driven by real keyboard and mouse events: the hover
// and selection kept in step, Cancel pressing back buttons, the touch surface reaching the
// swimmer, the web link's address check, the rings' animator bools and the frame-rate text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/app/AppControl.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMethods.h"
#include "platform/ui/UiTestScene.h"
#include "player/SwimmerWorld.h"
#include "ui/CancelButton.h"
#include "ui/FPSCounter.h"
#include "ui/HighlightFix.h"
#include "ui/RegisterUi.h"
#include "ui/RingsButton.h"
#include "ui/TouchReceptor.h"
#include "ui/WebLink.h"

namespace deepbreath {
namespace {

using db::test::UiScene;

struct Menu : ::testing::Test {
    UiScene ui;
    void SetUp() override { RegisterUiComponents(); }

    db::Button& Entry(const std::string& name, glm::vec2 at) {
        db::Button& b = ui.AddButton(name, at);
        b.GetGameObject().AddComponent<HighlightFix>();
        return b;
    }
    db::GameObject* Selected() const { return ui.events->CurrentSelectedGameObject(); }
};

TEST_F(Menu, HoverMovesTheKeyboardSelectionAndLeavingKeepsIt) {
    db::Button& play = Entry("Play", {0, 100});
    db::Button& quit = Entry("Quit", {0, -100});
    ui.Frame();
    ui.events->SetSelectedGameObject(&play.GetGameObject());
    ui.Frame();

    // The false means that nothing is pressed: hovering alone has to move the selection.
    ui.PointerTo(UiScene::CenterOf(quit.GetGameObject()), false);
    EXPECT_EQ(Selected(), &quit.GetGameObject());
    ui.PointerTo({10, 10}, false); // off every entry
    EXPECT_EQ(Selected(), &quit.GetGameObject());
}

TEST_F(Menu, LosingTheSelectionClearsTheHoverTint) {
    db::Button& play = Entry("Play", {0, 100});
    db::Button& quit = Entry("Quit", {0, -100});
    ui.Frame();
    ui.PointerTo(UiScene::CenterOf(play.GetGameObject()), false);
    ASSERT_TRUE(play.IsHovered());
    ASSERT_EQ(Selected(), &play.GetGameObject());

    // Moves down from Play at y 100 to Quit at -100. The pointer has not moved, so the loss of the
    // selection must drop the hover on Play, or two entries would look chosen.
    ui.Tap("Vertical", -1.0f); // the keyboard moves on while the mouse still rests on Play
    EXPECT_EQ(Selected(), &quit.GetGameObject());
    EXPECT_FALSE(play.IsHovered());
}

TEST_F(Menu, DefaultChoiceIsSelectedOneFrameAfterTheMenuOpens) {
    db::Button& other = Entry("Other", {0, 100});
    db::GameObject& panel = ui.Element("Panel", {0, -100}, {300, 100});
    // Switched off before Back is added, so that HighlightFix first becomes active at
    // SetActive(true), when defaultChoice is already set.
    panel.SetActive(false);
    db::Button& back = ui.AddButton("Back", {0, 0}, {200, 80}, &panel);
    back.GetGameObject().AddComponent<HighlightFix>().defaultChoice = true;
    ui.Frame();
    ui.events->SetSelectedGameObject(&other.GetGameObject());

    // Becoming active only raises the flag; the next frame does the selecting and takes the
    // selection from Other.
    panel.SetActive(true);
    EXPECT_TRUE(back.GetGameObject().GetComponent<HighlightFix>()->highlightNextUpdate);
    ui.Frame();
    EXPECT_EQ(Selected(), &back.GetGameObject());
    ui.events->SetSelectedGameObject(&other.GetGameObject());
    ui.Frame();
    EXPECT_EQ(Selected(), &other.GetGameObject()); // once only
}

TEST_F(Menu, DefaultChoiceIsNotSelectedInTouchPlay) {
    testing::SwimmerWorld world;
    world.zunn->SetKeyboardControls(false);
    UiScene touchUi; // made after the swimmer's world, so its input is the one read
    HighlightFix& fix = touchUi.AddButton("Back", {0, 0}).GetGameObject().AddComponent<HighlightFix>();
    // AddComponent has already enabled it with defaultChoice still false. Switching it off and on
    // runs the enabling again with the choice set.
    fix.SetEnabled(false);
    fix.defaultChoice = true;
    fix.SetEnabled(true);
    touchUi.Frame();
    EXPECT_FALSE(fix.highlightNextUpdate);
    EXPECT_EQ(touchUi.events->CurrentSelectedGameObject(), nullptr);

    // The default choice is taken up on enabling, so a change of controls needs another switch off
    // and on to show.
    world.zunn->SetKeyboardControls(true);
    fix.SetEnabled(false);
    fix.SetEnabled(true);
    touchUi.Frame();
    EXPECT_EQ(touchUi.events->CurrentSelectedGameObject(), &fix.GetGameObject());
}

TEST_F(Menu, ConstantSelectionTakesTheSelectionBackEveryFrame) {
    db::Button& slider = Entry("Brightness", {0, 100});
    db::Button& other = Entry("Other", {0, -100});
    slider.GetGameObject().GetComponent<HighlightFix>()->constantSelection = true;
    for (int i = 0; i < 3; ++i) {
        // Moved away again on each turn: unlike defaultChoice, which acts once, this has to win
        // every frame.
        ui.events->SetSelectedGameObject(&other.GetGameObject());
        ui.Frame();
        EXPECT_EQ(Selected(), &slider.GetGameObject());
    }
}

TEST_F(Menu, CancelClicksEveryEnabledBackButtonAndNothingElse) {
    struct Case {
        std::vector<bool> enabled; // one back button per entry
    };
    // Goes from no back button to two; the last case expects clicks of 1 and 0, as its second
    // CancelButton is disabled.
    for (const Case& c : std::vector<Case>{{{}}, {{true}}, {{true, true}}, {{true, false}}}) {
        // A new scene for each case, so that back buttons of an earlier case cannot answer the
        // key.
        UiScene scene;
        int plainClicks = 0;
        scene.AddButton("Plain", {0, 300}).onClick.AddListener([&] { ++plainClicks; });
        // Counts instead of flags, so a button clicked twice shows as 2.
        std::vector<int> clicks(c.enabled.size(), 0);
        for (size_t i = 0; i < c.enabled.size(); ++i) {
            db::Button& b = scene.AddButton("Back" + std::to_string(i), {0, -100.0f * float(i)});
            // The index is copied because the loop variable is gone by the time Cancel is pressed.
            b.onClick.AddListener([&clicks, i] { ++clicks[i]; });
            b.GetGameObject().AddComponent<CancelButton>().SetEnabled(c.enabled[i]);
        }
        scene.Frame();
        scene.Press("Cancel");
        EXPECT_EQ(plainClicks, 0);
        for (size_t i = 0; i < clicks.size(); ++i) EXPECT_EQ(clicks[i], c.enabled[i] ? 1 : 0) << i;
    }
}

TEST(TouchReceptor, PressAndReleaseReachTheSwimmerAfterTheButtonsOwnHandling) {
    // Made before the UiScene, so that the input read is the UI's and the pointer events below
    // count.
    testing::SwimmerWorld world;
    UiScene ui;
    TouchReceptor& touch = ui.Element("Touch", {0, 0}, {720, 1280}).AddComponent<TouchReceptor>();
    touch.GetGameObject().AddComponent<db::Image>().color = db::Color{1, 1, 1, 0}; // invisible, still hit
    ui.Frame();
    // True presses and the false below releases at the same point. IsPressed is the receptor's own
    // state and validTouch the swimmer's, and both must follow each change.
    ui.PointerTo({500, 300}, true);
    EXPECT_TRUE(touch.IsPressed());
    EXPECT_TRUE(world.zunn->validTouch);
    ui.PointerTo({500, 300}, false);
    EXPECT_FALSE(touch.IsPressed());
    EXPECT_FALSE(world.zunn->validTouch);
}

TEST(WebLink, OpensOnlyWebAddresses) {
    db::Options headless;
    headless.headless = true;
    // The options are set through a static call and outlive the test, so they are put back at the
    // end. The checks between are EXPECT, so a failed one still lets that last line run.
    db::AppControl::Reset(headless);
    struct Case {
        const char* url;
        bool opens;
    };
    // Only http and https open; other schemes, a bare path and the empty text return false.
    for (const Case& c : std::vector<Case>{{"https://deepbreath.example/", true},
                                           {"http://deepbreath.example/about", true},
                                           {"file:///etc/passwd", false},
                                           {"javascript:alert(1)", false},
                                           {"/usr/bin/xterm", false},
                                           {"", false}}) {
        db::Scene scene;
        WebLink& link = scene.CreateObject("Link").AddComponent<WebLink>();
        link.url = c.url;
        EXPECT_EQ(link.Open(), c.opens) << c.url;
    }
    db::AppControl::Reset(db::Options{});
}

TEST(WebLink, AButtonInDataOpensIt) {
    db::Options headless;
    headless.headless = true;
    db::AppControl::Reset(headless);
    RegisterUiComponents();
    UiScene ui;
    db::Button& button = ui.AddButton("Site", {0, 0});
    WebLink& link = button.GetGameObject().AddComponent<WebLink>();
    // Open refuses this address, so the true expected from Invoke can only mean that the method
    // was found.
    link.url = "ftp://deepbreath.example/";
    db::UiArgument none;
    EXPECT_TRUE(db::UiMethods::Invoke(link, "Open", none)); // registered, though the address is refused
    db::AppControl::Reset(db::Options{});
}

TEST(RingsButton, SelectionAndClickSetTheAnimatorBools) {
    RegisterUiComponents();
    db::Scene scene;
    db::GameObject& o = scene.CreateObject("Rings");
    // Has to be there before RingsButton, which already holds the animator when AddComponent
    // returns; no frame is run in this test.
    db::Animator& anim = o.AddComponent<db::Animator>();
    anim.SetController(&db::AnimatorControllers::Add(db::AnimatorControllers::Parse(
        "widgets/rings", R"({"states": [{"name": "Idle"}], "parameters": {"Selected": "bool", "Clicked": "bool"}})",
        "rings.json")));
    RingsButton& rings = o.AddComponent<RingsButton>();
    ASSERT_EQ(rings.anim, &anim);
    db::UiArgument none;
    // Called by name as a button in data would, which also checks the registration; the later
    // calls go straight to the methods.
    ASSERT_TRUE(db::UiMethods::Invoke(rings, "Select", none));
    EXPECT_TRUE(anim.GetBool("Selected"));
    rings.Deselect();
    EXPECT_FALSE(anim.GetBool("Selected"));
    rings.Click();
    rings.Select();
    EXPECT_TRUE(anim.GetBool("Clicked"));
    EXPECT_TRUE(anim.GetBool("Selected"));
}

TEST(FPSCounter, FormatsWithAtMostTwoDecimals) {
    struct Case {
        float rate;
        const char* text;
    };
    // The rate is rounded to two decimals and then loses trailing zeros after the point: 59.999
    // becomes 60.00 and then 60, while 1000 keeps its zeros.
    for (const Case& c : std::vector<Case>{{60.0f, "60"},
                                           {1.0f / (1.0f / 60.0f), "60"},
                                           {59.999f, "60"},
                                           {59.5f, "59.5"},
                                           {144.333f, "144.33"},
                                           {30.1f, "30.1"},
                                           {0.5f, "0.5"},
                                           {1000.0f, "1000"}})
        EXPECT_EQ(FPSCounter::FormatRate(c.rate), c.text) << c.rate;
}

TEST(FPSCounter, RefreshesEveryUpdateFreqGameSecondsWithTheFramesRate) {
    db::Scene scene;
    db::GameObject& o = scene.CreateObject("Fps");
    db::Text& text = o.AddComponent<db::Text>();
    FPSCounter& fps = o.AddComponent<FPSCounter>();
    fps.updateFreq = 0.5f;
    std::vector<float> refreshes;
    float last = fps.lastUpdate;
    for (int i = 0; i < 300; ++i) {
        scene.Frame(1.0f / 60.0f);
        // The text can stay the same from one refresh to the next, so a refresh is told by
        // lastUpdate changing.
        if (fps.lastUpdate != last) refreshes.push_back(last = fps.lastUpdate);
    }
    EXPECT_EQ(text.text, "fps: 60");
    // Five seconds at 0.5: a refresh a little more than every half second, never sooner.
    ASSERT_GE(refreshes.size(), 9u);
    // The wait must exceed 0.5 s, which is 30 frames, so it takes about 31, or 0.517 s: 300 / 31
    // gives nine, with room for one more.
    ASSERT_LE(refreshes.size(), 10u);
    // The first refresh has no earlier one to measure from. The upper bound allows 2.5 frames,
    // about 0.042 s, beyond the half second.
    for (size_t i = 1; i < refreshes.size(); ++i) {
        EXPECT_GT(refreshes[i] - refreshes[i - 1], 0.5f);
        EXPECT_LT(refreshes[i] - refreshes[i - 1], 0.5f + 2.5f / 60.0f);
    }
}

} // namespace
} // namespace deepbreath
