// The event system hit-tests again only when the pointer moves or the interface changes; a
// still pointer must still find what came under it, whichever way it came.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/UiChanges.h"

namespace db::test {
namespace {

struct Change {
    std::string what;
    // With the pointer resting over `under`, changes the interface so that the object under
    // the pointer becomes the returned one.
    std::function<GameObject*(UiScene&, GameObject& under)> apply;
};

TEST(UiChanges, AStillPointerFindsWhatTheInterfaceBringsUnderIt) {
    const Change changes[] = {
        {"shown", [](UiScene& ui, GameObject&) { return &ui.AddImage("new", {0, 0}, {300, 300}).GetGameObject(); }},
        {"activated",
         [](UiScene& ui, GameObject&) {
             GameObject& o = ui.AddImage("late", {0, 0}, {300, 300}).GetGameObject();
             o.SetActive(false);
             ui.Frame();
             o.SetActive(true);
             return &o;
         }},
        {"hidden", [](UiScene&, GameObject& under) {
             under.SetActive(false);
             return static_cast<GameObject*>(nullptr);
         }},
        {"given a new parent", [](UiScene& ui, GameObject& under) {
             GameObject& corner = ui.Element("corner", {250, 500}, {100, 100});
             under.SetParent(&corner, false);
             return static_cast<GameObject*>(nullptr);
         }},
        {"scaled away", [](UiScene&, GameObject& under) {
             under.GetTransform().SetLocalScale({0.1f, 0.1f, 1.0f});
             return static_cast<GameObject*>(nullptr);
         }},
        {"graphic disabled", [](UiScene&, GameObject& under) {
             under.GetComponent<Image>()->SetEnabled(false);
             return static_cast<GameObject*>(nullptr);
         }},
        {"a marked field", [](UiScene&, GameObject& under) {
             under.GetComponent<Image>()->raycastTarget = false;
             UiChanges::Mark();
             return static_cast<GameObject*>(nullptr);
         }},
    };
    for (const Change& c : changes) {
        UiScene ui;
        GameObject& under = ui.AddImage("under", {0, 0}, {200, 200}).GetGameObject();
        // Off the centre, so that shrinking the element about it leaves the pointer outside.
        const glm::vec2 point = UiScene::CenterOf(under) + glm::vec2(80.0f, 0.0f);
        ui.PointerTo(point, false);
        ui.Frame();
        ASSERT_EQ(ui.events->PointerEnterObject(), &under) << c.what;
        GameObject* expected = c.apply(ui, under);
        ui.Frame(); // the pointer has not moved
        EXPECT_EQ(ui.events->PointerEnterObject(), expected) << c.what;
    }
}

TEST(UiChanges, TheStampHoldsWhileNothingChangesAndMovesWithEachChange) {
    UiScene ui;
    GameObject& element = ui.AddImage("element", {0, 0}, {100, 100}).GetGameObject();
    const UiChanges::Stamp before = UiChanges::Now();
    ui.Frame();
    EXPECT_EQ(UiChanges::Now(), before) << "a frame without changes";
    element.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    const UiChanges::Stamp moved = UiChanges::Now();
    EXPECT_NE(moved, before);
    UiChanges::Mark();
    EXPECT_NE(UiChanges::Now(), moved);
}

} // namespace
} // namespace db::test
