// World placement through parents, re-parenting with and without keeping the world
// placement, Euler angles in degrees and the up/right axes; world placements worked out
// once follow every later change up the chain.
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace {

// Compares within an absolute tolerance because turns go through float sines and cosines: a 90
// degree turn leaves a tiny residue where the exact result is 0. EXPECT rather than ASSERT lets
// one call report more than one wrong component.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Members are built in declaration order, so the scene must stay first, and the parent must come
// before the child that takes its address. The transform references stay usable because the scene
// outlives them within the fixture.
class Transforms : public ::testing::Test {
protected:
    db::Scene scene;
    db::GameObject& parent = scene.CreateObject("Parent");
    db::GameObject& child = scene.CreateObject("Child", &parent);
    db::Transform& p = parent.GetTransform();
    db::Transform& c = child.GetTransform();
};

TEST_F(Transforms, WorldPlacementComposesTranslationRotationAndScale) {
    p.SetLocalPosition(glm::vec3(10, 0, 0));
    p.SetLocalRotation(db::RotationZ(90));
    p.SetLocalScale(glm::vec3(2));
    c.SetLocalPosition(glm::vec3(1, 0, 0));
    // The local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees to (0, 2, 0), then moved
    // by the parent's (10, 0, 0). Another order of the three steps would land elsewhere.
    ExpectNear(c.Position(), {10, 2, 0});
    EXPECT_NEAR(c.EulerAngles().z, 90.0f, 1e-3f);
    ExpectNear(c.LossyScale(), {2, 2, 2});
    c.SetPosition({10, -4, 0});
    // Setting a world position runs the same steps backwards: (10, -4, 0) less the parent's
    // position is (0, -4, 0), turned back by 90 degrees it is (-4, 0, 0), and halved it is (-2, 0,
    // 0).
    ExpectNear(c.LocalPosition(), {-2, 0, 0});
}

TEST_F(Transforms, SetPosition2DKeepsDepth) {
    c.SetLocalPosition(glm::vec3(0, 0, 5));
    c.SetPosition2D({3, 4});
    // The z of 5 comes from the earlier local position, since the 2D setter supplies x and y
    // alone.
    ExpectNear(c.Position(), {3, 4, 5});
    EXPECT_EQ(c.Position2D(), glm::vec2(3, 4));
}

TEST_F(Transforms, ReparentingKeepsTheWorldPlacementWhenAsked) {
    db::GameObject& other = scene.CreateObject("Other");
    other.GetTransform().SetLocalPosition(glm::vec3(5, 5, 0));
    other.GetTransform().SetLocalRotation(db::RotationZ(45));
    other.GetTransform().SetLocalScale(glm::vec3(2, 4, 1));
    p.SetLocalPosition(glm::vec3(1, 2, 0));
    c.SetLocalPosition(glm::vec3(3, 0, 0));
    c.SetLocalRotation(db::RotationZ(30));
    // The world values must be read before the move. The child stands at (4, 2, 0) turned 30
    // degrees, so under the new parent, turned 45, its local turn has to become -15, and its local
    // position and scale have to be worked out anew as well.
    glm::vec3 world = c.Position();
    float turn = c.EulerAngles().z;
    child.SetParent(&other, true);
    EXPECT_EQ(child.Parent(), &other);
    ExpectNear(c.Position(), world);
    EXPECT_NEAR(c.EulerAngles().z, turn, 1e-3f);
    ExpectNear(c.LossyScale(), {1, 1, 1});
}

TEST_F(Transforms, ReparentingKeepsTheLocalPlacementOtherwise) {
    db::GameObject& other = scene.CreateObject("Other");
    other.GetTransform().SetLocalPosition(glm::vec3(5, 5, 0));
    c.SetLocalPosition(glm::vec3(3, 0, 0));
    child.SetParent(&other, false);
    ExpectNear(c.LocalPosition(), {3, 0, 0});
    // With the local (3, 0, 0) untouched, the new parent's (5, 5, 0) carries the child to (8, 5,
    // 0).
    ExpectNear(c.Position(), {8, 5, 0});
}

TEST_F(Transforms, ReparentingToTheRootAndBackUpdatesTheLists) {
    child.SetParent(nullptr);
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_EQ(p.ChildCount(), 0u);
    // The child now counts as a root beside its former parent, giving two; moving it back must
    // take it off the root list again.
    EXPECT_EQ(scene.Roots().size(), 2u);
    child.SetParent(&parent);
    EXPECT_EQ(p.ChildCount(), 1u);
    EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(Transforms, CannotBecomeItsOwnDescendant) {
    // This would close a loop in the hierarchy. The call is refused without throwing, and both
    // parent links stay as they were.
    parent.SetParent(&child);
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(child.Parent(), &parent);
}

TEST_F(Transforms, ReparentingUnderAnInactiveParentDeactivates) {
    db::GameObject& off = scene.CreateObject("Off");
    off.SetActive(false);
    child.SetParent(&off);
    // The child's own active flag is never touched here. Its state follows from its ancestors, so
    // returning to an active parent is enough to wake it.
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.SetParent(&parent);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

TEST_F(Transforms, EulerAnglesAreDegreesInZeroTo360) {
    c.SetEulerAngles({0, 0, -90});
    EXPECT_NEAR(c.EulerAngles().z, 270.0f, 1e-3f);
    c.SetLocalEulerAngles({0, 0, 45});
    EXPECT_NEAR(c.LocalEulerAngles().z, 45.0f, 1e-3f);
    p.SetLocalEulerAngles({0, 0, 30});
    // World turns about z add up along the chain: the parent's 30 and the child's local 45 give
    // 75.
    EXPECT_NEAR(c.EulerAngles().z, 75.0f, 1e-3f);
}

TEST_F(Transforms, UpAndRightFollowTheTurnAndCanBeSet) {
    c.SetEulerAngles({0, 0, 90});
    ExpectNear(c.Up(), {-1, 0, 0});
    ExpectNear(c.Right(), {0, 1, 0});
    c.SetUp({1, 1, 0});
    // The direction (1, 1) lies 45 degrees clockwise of straight up, which is -45, read back as
    // 315. The length of the given vector does not matter, so up comes back with length 1.
    EXPECT_NEAR(c.EulerAngles().z, 315.0f, 1e-3f);
    ExpectNear(c.Up(), {0.70710678f, 0.70710678f, 0});
    c.SetRight({0, -2, 0});
    ExpectNear(c.Right(), {0, -1, 0});
    p.SetLocalEulerAngles({0, 0, 40});
    c.SetUp({0, 1, 0});
    ExpectNear(c.Up(), {0, 1, 0}); // a world direction, whatever the parent's turn
    // A zero vector gives no direction to turn to, so up must still read as before.
    c.SetUp({0, 0, 0});
    ExpectNear(c.Up(), {0, 1, 0});
}

TEST_F(Transforms, TransformPointAndBack) {
    p.SetLocalPosition(glm::vec3(1, 1, 0));
    p.SetLocalRotation(db::RotationZ(90));
    // The point (1, 0, 0) turns to (0, 1, 0) and then moves by (1, 1, 0). The direction two lines
    // below takes the turn but not the move.
    ExpectNear(p.TransformPoint({1, 0, 0}), {1, 2, 0});
    ExpectNear(p.InverseTransformPoint({1, 2, 0}), {1, 0, 0});
    ExpectNear(p.TransformDirection({1, 0, 0}), {0, 1, 0});
}

TEST_F(Transforms, FindWalksAPathOfNames) {
    db::GameObject& leaf = scene.CreateObject("Leaf", &child);
    // The path given to Find starts below the transform it is called on, whereas Path() starts at
    // the root and includes the object's own name.
    EXPECT_EQ(p.Find("Child/Leaf"), &leaf.GetTransform());
    EXPECT_EQ(parent.FindChild("Child"), &child);
    EXPECT_EQ(parent.FindChild("Leaf"), nullptr) << "only direct children match a single name";
    EXPECT_EQ(leaf.Path(), "Parent/Child/Leaf");
    EXPECT_EQ(c.SiblingIndex(), 0);
}

// The world rotation by the same products as Rotation(), from the root down, kept nowhere.
glm::quat ChainRotation(const db::Transform& t) {
    // The recursion ends at the root, whose local turn is its world turn. The grouping, parent
    // chain first and then the local turn, matters because the test below compares quaternions
    // exactly, and float products grouped differently can differ in the last bits.
    return t.Parent() ? ChainRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

// A leaf's world placement, asked for once (and so kept), then changed by each way a
// placement can change, anywhere up the chain: the leaf must follow every one.
TEST_F(Transforms, KeptWorldPlacementFollowsEveryChangeUpTheChain) {
    db::GameObject& leaf = scene.CreateObject("Leaf", &child);
    db::GameObject& other = scene.CreateObject("Other");
    other.GetTransform().SetLocalPosition(glm::vec3(0, 100, 0));
    db::Transform& l = leaf.GetTransform();
    l.SetLocalPosition(glm::vec3(1, 0, 0));
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes run in this order on the same three objects and pile up, so each has to move the
    // leaf from where the previous one left it. For instance the parent at (6, 1) puts the leaf at
    // (7, 1, 0), and the 90 degree turn then takes it to (6, 2, 0). A new entry that leaves the
    // leaf in place would fail the checks.
    const Change changes[] = {
        {"parent's local position", [&] { p.SetLocalPosition(glm::vec3(5, 0, 0)); }},
        {"parent's 2D position", [&] { p.SetLocalPosition(glm::vec2(6, 1)); }},
        {"parent's rotation", [&] { p.SetLocalRotation(db::RotationZ(90)); }},
        {"parent's Euler angles", [&] { p.SetLocalEulerAngles({0, 0, 180}); }},
        {"parent's scale", [&] { p.SetLocalScale(glm::vec3(3)); }},
        {"middle's world position", [&] { c.SetPosition({-2, 7, 0}); }},
        {"middle's world rotation", [&] { c.SetRotation(db::RotationZ(45)); }},
        {"middle moved under another parent", [&] { c.SetParent(&other.GetTransform(), false); }},
        {"leaf's own position", [&] { l.SetLocalPosition(glm::vec3(0, 2, 0)); }},
    };
    for (const Change& change : changes) {
        glm::vec3 before = l.Position();
        glm::mat4 beforeMatrix = l.LocalToWorld();
        l.Rotation(); // kept, for the leaf and the middle
        std::uint64_t stamp = l.ChainStamp();
        change.apply();
        // The expected place comes through the middle object, which could be stale in the same way
        // as the leaf. That is why the leaf is also required to differ from its earlier position
        // and matrix.
        glm::vec3 expected = c.TransformPoint(l.LocalPosition());
        ExpectNear(l.Position(), expected);
        // Column 3 of a GLM matrix holds the translation.
        ExpectNear(glm::vec3(l.LocalToWorld()[3]), expected);
        EXPECT_NE(l.LocalToWorld(), beforeMatrix) << change.what;
        EXPECT_NE(l.Position(), before) << change.what;
        EXPECT_GT(l.ChainStamp(), stamp) << change.what;
        EXPECT_EQ(l.Rotation(), ChainRotation(l)) << change.what;
        EXPECT_EQ(c.Rotation(), ChainRotation(c)) << change.what;
    }
    // The leaf's own turn moves it nowhere, but turns it.
    l.SetLocalRotation(db::RotationZ(10));
    EXPECT_EQ(l.Rotation(), ChainRotation(l));
}

// A position is kept through the transform's own turn and scale, which do not move it, but
// not through a new parent, even one that has not changed since.
TEST_F(Transforms, KeptPositionOutlastsTheOwnTurnButNotANewParent) {
    db::GameObject& other = scene.CreateObject("Other");
    other.GetTransform().SetLocalPosition(glm::vec3(0, 100, 0));
    p.SetLocalPosition(glm::vec3(5, 0, 0));
    c.SetLocalPosition(glm::vec3(1, 0, 0));
    // The result is dropped on purpose: asking once is what makes the transform keep its position.
    c.Position();
    c.SetLocalRotation(db::RotationZ(90));
    c.SetLocalScale(glm::vec3(2));
    ExpectNear(c.Position(), {6, 0, 0});
    c.SetParent(&other.GetTransform(), false);
    // The other parent was placed before the position was kept, so its lack of later changes must
    // not make the old value look current: (0, 100, 0) plus (1, 0, 0).
    ExpectNear(c.Position(), {1, 100, 0});
}

TEST_F(Transforms, ChangesBelowOrBesideLeaveTheChainStampAlone) {
    db::GameObject& leaf = scene.CreateObject("Leaf", &child);
    db::GameObject& other = scene.CreateObject("Other");
    // The stamp is compared for equality after changes to a descendant and to an unrelated root,
    // then for growth after a change to an ancestor.
    std::uint64_t stamp = c.ChainStamp();
    leaf.GetTransform().SetLocalPosition(glm::vec3(4, 0, 0));
    other.GetTransform().SetLocalRotation(db::RotationZ(30));
    EXPECT_EQ(c.ChainStamp(), stamp);
    p.SetLocalPosition(glm::vec3(1, 0, 0));
    EXPECT_GT(c.ChainStamp(), stamp);
}

} // namespace
