/*
 * Checks how a canvas group acts on everything below it in the tree: it fades graphics, lets the
 * pointer pass and switches buttons off. The tests set a group's fields and then read the result
 * from the elements underneath, through the final colour, the draw list, a raycast or a click.
 * Results for a button's look are read after a frame or an input step.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiDrawList.h"

namespace db::test {
namespace {

TEST(CanvasGroup, AlphaMultipliesDownTheTree) {
    UiScene ui;
    GameObject& outer = ui.Element("outer", {0, 0}, {400, 400});
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = ui.Element("inner", {0, 0}, {200, 200}, &outer);
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& image = ui.AddImage("image", {0, 0}, {100, 100}, &inner);
    image.color = Color{1, 1, 1, 0.8f};
    // The image's own 0.8 times 0.5 from each of the two groups gives 0.2.
    EXPECT_NEAR(image.FinalColor().a, 0.2f, 1e-6f);

    // Cuts off the outer group only. The inner group's own 0.5 still counts, so 0.8 becomes 0.4.
    inner.GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_NEAR(image.FinalColor().a, 0.4f, 1e-6f);
}

TEST(CanvasGroup, InvisibleElementsAreNotDrawn) {
    UiScene ui;
    GameObject& panel = ui.Element("panel", {0, 0}, {400, 400});
    auto& group = panel.AddComponent<CanvasGroup>();
    ui.AddImage("image", {0, 0}, {100, 100}, &panel);
    UiDrawList list;
    list.Build(ui.scene);
    ASSERT_EQ(list.quads.size(), 1u);
    group.alpha = 0;
    // Builds into the same list again, so this also shows that old quads are dropped first.
    list.Build(ui.scene);
    EXPECT_TRUE(list.quads.empty());
}

TEST(CanvasGroup, NonBlockingGroupLetsThePointerThrough) {
    UiScene ui;
    Button& below = ui.AddButton("below", {0, 0});
    // Covers the whole screen and is added after the button, so it takes every hit until its group
    // lets the pointer through.
    GameObject& overlay = ui.Element("overlay", {0, 0}, {720, 1280});
    overlay.AddComponent<Image>();
    auto& group = overlay.AddComponent<CanvasGroup>();
    glm::vec2 p = UiScene::CenterOf(below.GetGameObject());
    EXPECT_EQ(EventSystem::Raycast(p), overlay.GetComponent<Graphic>());

    group.blocksRaycasts = false;
    EXPECT_EQ(EventSystem::Raycast(p), below.GetComponent<Graphic>());
    int clicks = 0;
    below.onClick.AddListener([&] { ++clicks; });
    ui.Click(p);
    EXPECT_EQ(clicks, 1);
}

TEST(CanvasGroup, NonInteractableGroupDisablesItsButtons) {
    UiScene ui;
    GameObject& panel = ui.Element("panel", {0, 0}, {720, 1280});
    auto& group = panel.AddComponent<CanvasGroup>();
    Button& button = ui.AddButton("button", {0, 0}, {200, 80}, &panel);
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    group.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    ui.Click(UiScene::CenterOf(button.GetGameObject()));
    // Selects by hand so that Submit is tested as well as the pointer.
    ui.events->SetSelectedGameObject(&button.GetGameObject());
    ui.Press("Submit");
    EXPECT_EQ(clicks, 0);
    // The disabled look shows through the tint.
    EXPECT_EQ(button.GetComponent<Graphic>()->Tint(), button.colors.disabledColor);

    group.interactable = true;
    // The button is still selected, so Submit works again as soon as the group allows it, without
    // a new selection.
    ui.Press("Submit");
    EXPECT_EQ(clicks, 1);
}

// A button keeps the groups above it between frames: each way of putting a group over it or
// taking one away must still reach its look.
TEST(CanvasGroup, ButtonFollowsGroupsAddedRemovedAndReparented) {
    UiScene ui;
    GameObject& panel = ui.Element("panel", {0, 0}, {720, 1280});
    GameObject& other = ui.Element("other", {0, 0}, {720, 1280});
    Button& button = ui.AddButton("button", {0, 0}, {200, 80}, &panel);
    const Graphic& look = *button.GetComponent<Graphic>();
    ui.Frame();
    EXPECT_TRUE(button.IsInteractable());

    auto& group = panel.AddComponent<CanvasGroup>();
    group.interactable = false;
    ui.Frame();
    EXPECT_EQ(look.Tint(), button.colors.disabledColor);

    // A group that is switched off counts as absent, even though its interactable flag is still
    // false.
    group.SetEnabled(false);
    ui.Frame();
    EXPECT_NE(look.Tint(), button.colors.disabledColor);

    // This group sits on a sibling panel, so it must not touch the button until the button is
    // moved below it.
    other.AddComponent<CanvasGroup>().interactable = false;
    ui.Frame();
    EXPECT_TRUE(button.IsInteractable());
    button.GetGameObject().SetParent(&other);
    ui.Frame();
    EXPECT_EQ(look.Tint(), button.colors.disabledColor);
}

} // namespace
} // namespace db::test
