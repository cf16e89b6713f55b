/*
 * Drives buttons and pointer events through a small UI scene, feeding it pointer positions and
 * button presses, then checks handlers, selection and tint. Input goes through the event system,
 * which finds the topmost element under the pointer and passes the event to it or to an ancestor
 * that handles it. A click needs press and release on the same button, while Submit goes to
 * whatever is selected. When a button fires, it runs both the calls wired in data and the
 * listeners added in code.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/ui/UiMethods.h"

namespace db::test {
namespace {

// A component that data can wire to: one registered method with an int, one reached
// only as a message.
struct Receiver : Component {
    // Both ways in write to this one list, so a test can check which way was taken and in what
    // order.
    std::vector<std::string> calls;
    void Choose(int value) { calls.push_back("Choose " + std::to_string(value)); }
    // Receives just the method name, so arguments set on the call do not arrive this way.
    void ReceiveMessage(std::string_view message) override { calls.push_back(std::string(message)); }
};

// The listeners capture this and write to the order list, so an object of this type must stay
// where it was built.
struct Clicks : UiScene {
    Button& button = AddButton("button", {0, 0});
    std::vector<std::string> order;
    Clicks() {
        button.onClick.AddListener([this] { order.push_back("first"); });
        button.onClick.AddListener([this] { order.push_back("second"); });
    }
    glm::vec2 Center() const { return CenterOf(button.GetGameObject()); }
};

TEST(Button, SubmitClicksTheSelectedButtonWithHandlersInOrder) {
    Clicks ui;
    ui.Press("Submit");
    // Submit has no target of its own; without a selection it must reach no button, even if there
    // is only one on the screen.
    EXPECT_TRUE(ui.order.empty()); // nothing selected yet
    ui.button.Select();
    ui.Press("Submit");
    EXPECT_EQ(ui.order, (std::vector<std::string>{"first", "second"}));
}

TEST(Button, PointerPressAndReleaseOverTheButtonClicks) {
    Clicks ui;
    ui.Click(ui.Center());
    EXPECT_EQ(ui.order.size(), 2u);
    // Pressing selects it, as on every menu.
    EXPECT_EQ(ui.events->CurrentSelectedGameObject(), &ui.button.GetGameObject());
}

TEST(Button, ReleasingAwayFromTheButtonDoesNotClick) {
    Clicks ui;
    // Moves the pointer over the button before pressing, so the press starts on it.
    ui.PointerTo(ui.Center(), false);
    ui.PointerTo(ui.Center(), true);
    EXPECT_TRUE(ui.button.IsPressed());
    EXPECT_EQ(ui.button.State(), SelectionState::Pressed);
    EXPECT_EQ(ui.button.GetComponent<Graphic>()->Tint(), ui.button.colors.pressedColor);
    // Drags off with the pointer still held, then lets go in the empty corner. The press began on
    // the button but ended elsewhere, so it must be dropped and the pressed state cleared.
    ui.PointerTo({5, 5}, true);
    ui.PointerTo({5, 5}, false);
    EXPECT_TRUE(ui.order.empty());
    EXPECT_FALSE(ui.button.IsPressed());
}

TEST(Button, DisabledButtonIgnoresPointerAndSubmit) {
    Clicks ui;
    ui.button.interactable = false;
    ui.Click(ui.Center());
    // Selects the button directly, so that Submit really reaches it and the button itself has to
    // refuse.
    ui.events->SetSelectedGameObject(&ui.button.GetGameObject());
    ui.Press("Submit");
    EXPECT_TRUE(ui.order.empty());
    EXPECT_EQ(ui.button.GetComponent<Graphic>()->Tint(), ui.button.colors.disabledColor);
}

TEST(Button, HoverHighlightsAndPressingEmptySpaceDeselects) {
    Clicks ui;
    ui.PointerTo(ui.Center(), false);
    EXPECT_TRUE(ui.button.IsHovered());
    EXPECT_EQ(ui.button.GetComponent<Graphic>()->Tint(), ui.button.colors.highlightedColor);
    ui.button.Select();
    // A press that hits nothing clears the selection made just above, and the move to the corner
    // also ends the hover.
    ui.Click({5, 5});
    EXPECT_FALSE(ui.button.IsHovered());
    EXPECT_EQ(ui.events->CurrentSelectedGameObject(), nullptr);
}

// The look goes to the graphic on the button's object, also to one it is given only after
// it has been shown without any, and stays on the first of two.
TEST(Button, TintsTheGraphicOnItsObjectEvenOneAddedLater) {
    UiScene ui;
    GameObject& o = ui.Element("bare", {0, 0}, {200, 80});
    Button& button = o.AddComponent<Button>();
    button.colors.normalColor = Color{0.2f, 0.4f, 0.6f, 1.0f};
    button.interactable = false;
    // Runs a frame while there is nothing to tint, so a button that looks for its graphic only
    // once would miss the one added next.
    ui.Frame();
    Image& image = o.AddComponent<Image>();
    ui.Frame();
    // The state did not change after the image arrived, so the tint must be applied because the
    // graphic is new, not because of a state change.
    EXPECT_EQ(image.Tint(), button.colors.disabledColor);
    Image& second = o.AddComponent<Image>();
    button.interactable = true;
    ui.Frame();
    EXPECT_EQ(image.Tint(), button.colors.normalColor);
    // Still white after a state change and a frame, so the button did not switch to the newer
    // graphic or tint both.
    EXPECT_EQ(second.Tint(), Color::White());
}

TEST(Button, DataCallsReachRegisteredMethodsThenMessagesThenObjects) {
    // Calls in data name their component and method as text; these two registrations tie the names
    // to the type and the member function.
    ComponentRegistry::Register<Receiver>("Receiver");
    UiMethods::Register<Receiver>("Choose", &Receiver::Choose);
    Clicks ui;
    GameObject& target = ui.scene.CreateObject("target");
    auto& receiver = target.AddComponent<Receiver>();
    GameObject& panel = ui.scene.CreateObject("panel");

    UiCall choose;
    choose.target = &target;
    choose.component = "Receiver";
    choose.method = "Choose";
    choose.intArgument = 6;
    // Copies target and component, so only the method name differs. Unpause is not registered for
    // Receiver and therefore arrives as a message, without the 6.
    UiCall message = choose;
    message.method = "Unpause";
    UiCall hide;
    hide.target = &panel;
    // This name stands for the target object itself rather than one of its components, so
    // SetActive switches the whole panel off.
    hide.component = "GameObject";
    hide.method = "SetActive";
    hide.boolArgument = false;
    ui.button.onClick.persistentCalls = {choose, message, hide};

    ui.button.Press();
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Choose 6", "Unpause"}));
    EXPECT_FALSE(panel.ActiveSelf());
    // Data calls run before the handlers added in code.
    EXPECT_EQ(ui.order.size(), 2u);
}

TEST(Button, CallToAMissingComponentWarnsAndGoesOn) {
    Clicks ui;
    GameObject& target = ui.scene.CreateObject("target");
    UiCall call;
    call.target = &target;
    call.component = "GameManager";
    call.method = "Pause";
    ui.button.onClick.persistentCalls = {call};
    LogCapture log;
    ui.button.Press();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no component GameManager"));
    // A broken call in data must not stop the listeners: both still run after the warning.
    EXPECT_EQ(ui.order.size(), 2u);
}

TEST(Button, RemovedListenerIsNotCalled) {
    Clicks ui;
    int extra = 0;
    // The returned id is the handle for removal, as a lambda cannot be compared with another.
    int id = ui.button.onClick.AddListener([&] { ++extra; });
    ui.button.onClick.RemoveListener(id);
    ui.button.Press();
    EXPECT_EQ(extra, 0);
    // Removing one listener must leave the two added earlier in place.
    EXPECT_EQ(ui.order.size(), 2u);
}

// Records the pointer events that reach it.
struct PointerProbe : Component,
                      PointerEnterHandler,
                      PointerExitHandler,
                      PointerDownHandler,
                      PointerUpHandler,
                      PointerClickHandler {
    std::vector<std::string> events;
    void OnPointerEnter(const PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(const PointerEventData&) override { events.push_back("exit"); }
    void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
};

TEST(PointerEvents, ReachTheTopmostElementOrItsHandlingAncestor) {
    UiScene ui;
    GameObject& panel = ui.Element("panel", {0, 0}, {400, 400});
    auto& probe = panel.AddComponent<PointerProbe>();
    panel.AddComponent<Image>();
    // A picture on the panel without handlers of its own: its events go to the panel.
    Image& icon = ui.AddImage("icon", {0, 0}, {100, 100}, &panel);
    glm::vec2 p = UiScene::CenterOf(icon.GetGameObject());
    ui.PointerTo(p, false);
    ui.PointerTo(p, true);
    ui.PointerTo(p, false);
    ui.PointerTo({5, 5}, false);
    // The four moves give this list step by step: arriving gives enter, pressing down, releasing
    // up and then click, and leaving for the corner exit. The icon has no handlers, so the panel
    // gets them all.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    EXPECT_EQ(ui.events->PointerEnterObject(), nullptr);
}

TEST(PointerEvents, MovingBetweenChildrenKeepsTheParentEntered) {
    UiScene ui;
    GameObject& panel = ui.Element("panel", {0, 0}, {400, 400});
    auto& parentProbe = panel.AddComponent<PointerProbe>();
    GameObject& left = ui.Element("left", {-100, 0}, {100, 100}, &panel);
    left.AddComponent<Image>();
    auto& leftProbe = left.AddComponent<PointerProbe>();
    GameObject& right = ui.Element("right", {100, 0}, {100, 100}, &panel);
    right.AddComponent<Image>();
    auto& rightProbe = right.AddComponent<PointerProbe>();
    ui.PointerTo(UiScene::CenterOf(left), false);
    // The panel reaches from -200 to 200 around its centre, and the children sit at -100 and 100,
    // so the pointer never leaves it. Only the children swap exit and enter; a parent that got an
    // exit here would flicker.
    ui.PointerTo(UiScene::CenterOf(right), false);
    EXPECT_EQ(parentProbe.events, (std::vector<std::string>{"enter"}));
    EXPECT_EQ(leftProbe.events, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(rightProbe.events, (std::vector<std::string>{"enter"}));
}

TEST(PointerEvents, ElementsThatIgnoreRaycastsAreNotHit) {
    UiScene ui;
    Button& button = ui.AddButton("button", {0, 0});
    Image& label = ui.AddImage("label", {0, 0}, {200, 80});
    glm::vec2 p = UiScene::CenterOf(button.GetGameObject());
    // The label has the same place and size as the button but was added later, so it lies on top
    // and is hit first.
    EXPECT_EQ(EventSystem::Raycast(p), &label);
    label.raycastTarget = false;
    EXPECT_EQ(EventSystem::Raycast(p), button.GetComponent<Graphic>());
}

} // namespace
} // namespace db::test

namespace db::test {
namespace {

TEST(Button, PressingAButtonOutsideNavigationLeavesTheSelectionEmpty) {
    UiScene ui;
    Button& menu = ui.AddButton("menu", {0, 300});
    Button& surface = ui.AddButton("surface", {0, -200}, {720, 400});
    // Takes the button out of navigation, which also means that pressing it must not select it.
    surface.navigation.mode = Navigation::Mode::None;
    int touches = 0;
    surface.onClick.AddListener([&] { ++touches; });
    menu.Select();
    ui.Click(UiScene::CenterOf(surface.GetGameObject()));
    EXPECT_EQ(touches, 1);
    // The click worked, yet the earlier selection of the menu button is gone too: pressing
    // elsewhere clears it even when the pressed button cannot take its place.
    EXPECT_EQ(ui.events->CurrentSelectedGameObject(), nullptr);
}

} // namespace
} // namespace db::test
