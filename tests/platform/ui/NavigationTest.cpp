/*
 * Checks how selection travels between UI elements: which neighbour a direction finds, how axis
 * input and key repeat drive it, and what the objects are told when it changes. The neighbour
 * tests ask a Selectable directly, while the input tests go through the event system with Tap or
 * held keys and then read the current selection. Most use the button grid; the repeat and callback
 * tests build smaller scenes. Positions decide the automatic links, so moving a button in a scene
 * can change the expected names.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"

namespace db::test {
namespace {

// A 3 × 3 grid of buttons, 250 units apart, named by row and column ("b00" top left).
struct Grid : UiScene {
    Button* b[3][3];
    Grid() {
        // Row 0 gets the largest y because y points up: b00 lies at (-250, 250), b11 at (0, 0) and
        // b12 at (250, 0).
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                b[row][col] = &AddButton("b" + std::to_string(row) + std::to_string(col),
                                         {(col - 1) * 250.0f, (1 - row) * 250.0f});
    }
    std::string Selected() const {
        // An empty selection reads as "none", so a failed comparison prints a name instead of
        // dereferencing null.
        GameObject* s = events->CurrentSelectedGameObject();
        return s ? s->Name() : "none";
    }
};

struct MoveCase {
    const char* from;
    MoveDirection direction;
    // "none" stands for no neighbour, as at the edges of the grid, where the search must not wrap
    // round to the other side.
    const char* expect;
};

class AutomaticNavigation : public ::testing::TestWithParam<MoveCase> {};

TEST_P(AutomaticNavigation, ReachesTheNeighbourInThatDirection) {
    const MoveCase& c = GetParam();
    Grid g;
    // The buttons are looked up by their path under the canvas, so a case can name them as plain
    // strings.
    auto* from = g.scene.Find(std::string("Canvas/") + c.from)->GetComponent<Selectable>();
    Selectable* to = from->Find(c.direction);
    EXPECT_EQ(to ? to->GetGameObject().Name() : std::string("none"), c.expect);
}

INSTANTIATE_TEST_SUITE_P(Grid3x3, AutomaticNavigation,
                         ::testing::Values(MoveCase{"b11", MoveDirection::Up, "b01"},
                                           MoveCase{"b11", MoveDirection::Down, "b21"},
                                           MoveCase{"b11", MoveDirection::Left, "b10"},
                                           MoveCase{"b11", MoveDirection::Right, "b12"},
                                           MoveCase{"b00", MoveDirection::Up, "none"},
                                           MoveCase{"b00", MoveDirection::Left, "none"},
                                           MoveCase{"b22", MoveDirection::Right, "none"},
                                           MoveCase{"b20", MoveDirection::Right, "b21"},
                                           MoveCase{"b02", MoveDirection::Down, "b12"}));

TEST(Navigation, AxesMoveTheSelectionAndSkipDisabledButtons) {
    Grid g;
    g.events->SetSelectedGameObject(&g.b[0][0]->GetGameObject());
    // Vertical -1 is down: b00 to b10.
    g.Tap("Vertical", -1);
    EXPECT_EQ(g.Selected(), "b10");
    // With b11 disabled, moving right from b10 passes over it to b12, two columns away.
    g.b[1][1]->interactable = false;
    g.Tap("Horizontal", 1);
    EXPECT_EQ(g.Selected(), "b12");
    g.Tap("Vertical", 1);
    EXPECT_EQ(g.Selected(), "b02");
}

TEST(Navigation, HeldAxisRepeatsAfterTheDelay) {
    // A column of five buttons, 150 units apart.
    UiScene ui;
    std::vector<Button*> column;
    // The column runs from y = 300 down to y = -300, so each step down raises the index by one.
    for (int i = 0; i < 5; ++i) column.push_back(&ui.AddButton("c" + std::to_string(i), {0, 300.0f - 150.0f * i}));
    ui.events->repeatDelay = 0.5f;
    ui.events->inputActionsPerSecond = 10;
    ui.events->SetSelectedGameObject(&column[0]->GetGameObject());
    ui.Key(SDL_SCANCODE_DOWN, true); // held from here on
    // Runs frames without touching the key, which stays down from the line above until the end of
    // the test.
    auto hold = [&](int frames) {
        for (int i = 0; i < frames; ++i) ui.Frame();
    };
    // The first frame moves at once, with no delay, and the repeat delay counts from there.
    hold(1);
    EXPECT_EQ(ui.events->CurrentSelectedGameObject()->Name(), "c1");
    hold(25); // 0.42 s more: still inside the delay
    EXPECT_EQ(ui.events->CurrentSelectedGameObject()->Name(), "c1");
    // At 60 frames a second, 25 + 6 = 31 frames are 0.517 s, just past the 0.5 s delay. After
    // that, 10 actions a second means one step every 6 frames.
    hold(6); // past 0.5 s: one repeat
    EXPECT_EQ(ui.events->CurrentSelectedGameObject()->Name(), "c2");
    hold(6); // 0.1 s later: the next one
    EXPECT_EQ(ui.events->CurrentSelectedGameObject()->Name(), "c3");
}

TEST(Navigation, ExplicitLinksAndNoneMode) {
    Grid g;
    Selectable& corner = *g.b[0][0];
    // In explicit mode only the links set by hand count. Right leads to the far corner instead of
    // b01, and down, left unset, gives null although b10 lies below.
    corner.navigation.mode = Navigation::Mode::Explicit;
    corner.navigation.selectOnRight = g.b[2][2];
    EXPECT_EQ(corner.FindSelectableOnRight(), g.b[2][2]);
    EXPECT_EQ(corner.FindSelectableOnDown(), nullptr);
    // A selectable that takes no part in navigation is never reached automatically.
    g.b[0][1]->navigation.mode = Navigation::Mode::None;
    // With b01 out, b00 and b02 lie equally far from b11 on either side of straight up. Expecting
    // b00 therefore also fixes how a tie is settled: the button created earlier is taken.
    EXPECT_EQ(g.b[1][1]->FindSelectableOnUp()->GetGameObject().Name(), "b00");
}

TEST(Navigation, HiddenPanelsAreNotReached) {
    Grid g;
    g.b[1][2]->GetGameObject().SetActive(false);
    // The same kind of tie: b02 and b22 mirror each other about the row of b11, and b02 was
    // created first.
    EXPECT_EQ(g.b[1][1]->FindSelectableOnRight()->GetGameObject().Name(), "b02");
}

TEST(Navigation, SelectAndDeselectReachTheObjects) {
    Grid g;
    g.events->SetSelectedGameObject(&g.b[0][0]->GetGameObject());
    EXPECT_TRUE(g.b[0][0]->IsSelected());
    EXPECT_EQ(g.b[0][0]->State(), SelectionState::Selected);
    // No frame runs after the selection changes, so state and tint have to be updated within
    // SetSelectedGameObject itself.
    EXPECT_EQ(g.b[0][0]->GetComponent<Graphic>()->Tint(), g.b[0][0]->colors.selectedColor);
    g.events->SetSelectedGameObject(&g.b[0][1]->GetGameObject());
    EXPECT_FALSE(g.b[0][0]->IsSelected());
    EXPECT_EQ(g.b[0][0]->GetComponent<Graphic>()->Tint(), g.b[0][0]->colors.normalColor);
}

// Records the order of select/deselect and whether the event system says it is selecting.
struct SelectionProbe : Component, SelectHandler, DeselectHandler {
    // Must be set before the object is first selected or deselected, since both callbacks use it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    bool sawSelecting = false;
    void OnSelect() override {
        log->push_back(GetGameObject().Name() + " select");
        // The flag is read inside the callback because it is expected to be false again once the
        // selection call has returned.
        sawSelecting = EventSystem::Current()->AlreadySelecting();
    }
    void OnDeselect() override { log->push_back(GetGameObject().Name() + " deselect"); }
};

TEST(Navigation, DeselectComesBeforeSelectWhileSelecting) {
    UiScene ui;
    std::vector<std::string> log;
    GameObject& a = ui.Element("a", {0, 0}, {10, 10});
    GameObject& b = ui.Element("b", {0, 100}, {10, 10});
    auto& pa = a.AddComponent<SelectionProbe>();
    auto& pb = b.AddComponent<SelectionProbe>();
    // Both probes write to one log, which makes the order between the two objects visible.
    pa.log = pb.log = &log;
    ui.events->SetSelectedGameObject(&a);
    ui.events->SetSelectedGameObject(&b);
    // The old object hears of its loss before the new one is told, so two objects never count as
    // selected together.
    EXPECT_EQ(log, (std::vector<std::string>{"a select", "a deselect", "b select"}));
    EXPECT_TRUE(pb.sawSelecting);
    EXPECT_FALSE(ui.events->AlreadySelecting());
}

} // namespace
} // namespace db::test
