// Contact bookkeeping: enter once, stay in every step of the overlap (to both sides), exit
// on separation, on disabling an area, on deactivating or destroying its object; a fixed
// order of events; callbacks that switch areas off in the middle of the delivery.
#include <algorithm>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/PolygonCollider2D.h"

namespace dbtest {
namespace {

using db::BodyType;

TEST_F(PhysicsTest, DynamicPassingKinematicEntersOnceStaysEveryStepAndExitsOnce) {
    db::GameObject& mover = Ball("mover", {-2.1f, 0.0f});
    Ball("post", {0.0f, 0.0f}, BodyType::Kinematic);
    mover.GetComponent<db::Rigidbody2D>()->SetVelocity({10.0f, 0.0f}); // 0.2 per step

    std::vector<int> staySteps;
    int enterStep = -1, exitStep = -1;
    for (int step = 0; step < 40; ++step) {
        std::vector<std::string> events = Step();
        if (Count(events, "mover enter post")) {
            EXPECT_EQ(enterStep, -1) << "entered twice";
            EXPECT_EQ(Count(events, "post enter mover"), 1);
            enterStep = step;
        }
        if (Count(events, "mover stay post")) {
            EXPECT_EQ(Count(events, "post stay mover"), 1) << "stay reaches both sides";
            staySteps.push_back(step);
        }
        if (Count(events, "mover exit post")) {
            EXPECT_EQ(exitStep, -1) << "exited twice";
            EXPECT_EQ(Count(events, "post exit mover"), 1);
            exitStep = step;
        }
    }
    // Centres less than 1 apart touch; after step k the mover is at -2.1 + 0.2 (k + 1).
    EXPECT_EQ(enterStep, 5);
    EXPECT_EQ(exitStep, 15);
    ASSERT_FALSE(staySteps.empty());
    EXPECT_EQ(staySteps.front(), enterStep) << "the entering step stays too";
    EXPECT_EQ(staySteps.back(), exitStep - 1);
    EXPECT_EQ(static_cast<int>(staySteps.size()), exitStep - enterStep) << "a stay in every step of the overlap";
}

TEST_F(PhysicsTest, EnterComesBeforeStayInTheSameStep) {
    Ball("a", {0.0f, 0.0f});
    Ball("b", {0.5f, 0.0f}, BodyType::Kinematic);
    EXPECT_EQ(Step(), (std::vector<std::string>{"a enter b", "b enter a", "a stay b", "b stay a"}));
    EXPECT_EQ(Step(), (std::vector<std::string>{"a stay b", "b stay a"}));
}

TEST_F(PhysicsTest, DisablingAnAreaExitsBothSidesAndEnablingEntersAgain) {
    db::GameObject& a = Ball("a", {0.0f, 0.0f});
    db::GameObject& b = Ball("b", {0.5f, 0.0f});
    Step();
    auto* area = b.GetComponent<db::CircleCollider2D>();
    EXPECT_TRUE(world.IsTouching(*a.GetComponent<db::Collider>(), *area));
    area->SetEnabled(false);
    std::vector<std::string> events = Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a exit b", "b exit a"}));
    EXPECT_FALSE(world.IsTouching(*a.GetComponent<db::Collider>(), *area));
    EXPECT_TRUE(Step().empty());
    area->SetEnabled(true);
    events = Step();
    EXPECT_EQ(Count(events, "a enter b"), 1);
    EXPECT_EQ(Count(events, "b enter a"), 1);
}

TEST_F(PhysicsTest, DeactivatedObjectLeavesTheWorldAndComesBackWithItsVelocity) {
    Ball("a", {0.0f, 0.0f}, BodyType::Kinematic);
    db::GameObject& b = Ball("b", {0.5f, 0.0f});
    b.GetComponent<db::Rigidbody2D>()->SetVelocity({0.0f, 1.0f});
    Step();
    b.SetActive(false);
    std::vector<std::string> events = Step();
    // The inactive side hears nothing; the other side hears the exit.
    EXPECT_EQ(events, (std::vector<std::string>{"a exit b"}));
    glm::vec2 parked = b.GetTransform().Position2D();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Step().empty());
    EXPECT_EQ(b.GetTransform().Position2D(), parked) << "an inactive body does not move";

    b.SetActive(true);
    events = Step();
    EXPECT_EQ(Count(events, "a enter b"), 1);
    EXPECT_EQ(Count(events, "b enter a"), 1);
    EXPECT_NEAR(b.GetComponent<db::Rigidbody2D>()->Velocity().y, 1.0f, 1e-5f);
    EXPECT_GT(b.GetTransform().Position2D().y, parked.y);
}

TEST_F(PhysicsTest, DestroyedObjectGivesTheOtherSideItsExitBeforeItGoes) {
    Ball("a", {0.0f, 0.0f});
    db::GameObject& b = Ball("b", {0.5f, 0.0f});
    Step();
    scene.Destroy(b);
    std::vector<std::string> events = Step(); // the step still sees b; the sweep ends it
    EXPECT_EQ(Count(events, "a exit b"), 1);
    EXPECT_EQ(Count(events, "b exit a"), 0);
    EXPECT_TRUE(Step().empty());
    EXPECT_EQ(world.ColliderCount(), 1u);
}

TEST_F(PhysicsTest, KinematicPairsAndStaticPairsDoNotMeet) {
    Ball("k1", {0.0f, 0.0f}, BodyType::Kinematic);
    Ball("k2", {0.3f, 0.0f}, BodyType::Kinematic);
    Ball("s1", {0.0f, 0.2f}, BodyType::Kinematic, 0.5f, false);
    EXPECT_TRUE(Step().empty());
    Ball("d", {0.1f, 0.1f});
    std::vector<std::string> events = Step();
    for (const char* other : {"k1", "k2", "s1"}) EXPECT_EQ(Count(events, std::string("d enter ") + other), 1) << other;
}

TEST_F(PhysicsTest, PairsAreDeliveredInTheOrderTheAreasJoined) {
    Ball("one", {0.0f, 0.0f});
    Ball("two", {0.2f, 0.0f});
    Ball("three", {0.4f, 0.0f});
    std::vector<std::string> events = Step();
    std::vector<std::string> enters(events.begin(), events.begin() + 6);
    EXPECT_EQ(enters, (std::vector<std::string>{"one enter two", "two enter one", "one enter three", "three enter one",
                                                "two enter three", "three enter two"}));
}

TEST_F(PhysicsTest, AreaSwitchedOffByAnEarlierCallbackNeverEntersButAnOwedEnterGetsItsExit) {
    db::GameObject& a = Ball("a", {0.0f, 0.0f});
    db::GameObject& b = Ball("b", {0.2f, 0.0f});
    db::GameObject& c = Ball("c", {0.4f, 0.0f});
    // a's first enter (with b) switches c's area off before the pair (a, c) comes up, and
    // b's area off after a has heard its enter: b still hears its own enter, then the exit.
    a.GetComponent<ContactLog>()->onEnter = [&](db::Collider& other) {
        if (&other.GetGameObject() != &b) return;
        c.GetComponent<db::Collider>()->SetEnabled(false);
        b.GetComponent<db::Collider>()->SetEnabled(false);
    };
    std::vector<std::string> events = Step();
    EXPECT_EQ(Count(events, "a enter c"), 0);
    EXPECT_EQ(Count(events, "a exit c"), 0);
    EXPECT_EQ(Count(events, "b enter a"), 1);
    EXPECT_EQ(Count(events, "a exit b"), 1);
    EXPECT_EQ(Count(events, "b exit a"), 1);
    EXPECT_EQ(Count(events, "a stay b"), 0);
    EXPECT_LT(std::find(events.begin(), events.end(), "b enter a") - events.begin(),
              std::find(events.begin(), events.end(), "b exit a") - events.begin());
}

TEST_F(PhysicsTest, AreaOnAChildMovesWithTheBodyAndBothObjectsHear) {
    db::GameObject& body = scene.CreateObject("body");
    auto& rb = body.AddComponent<db::Rigidbody2D>();
    rb.gravityScale = 0.0f;
    rb.SetVelocity({5.0f, 0.0f});
    body.AddComponent<ContactLog>().log = &log;
    db::GameObject& fin = scene.CreateObject("fin", &body);
    fin.GetTransform().SetLocalPosition(glm::vec2(0.0f, 2.0f));
    auto& area = fin.AddComponent<db::CircleCollider2D>();
    area.isTrigger = true;
    area.offset = {0.0f, 1.0f}; // the area sits 3 above the body
    fin.AddComponent<ContactLog>().log = &log;
    Ball("target", {2.0f, 3.0f}, BodyType::Kinematic, 0.1f);

    int enters = 0;
    for (int i = 0; i < 30 && !enters; ++i) {
        std::vector<std::string> events = Step();
        enters = Count(events, "fin enter target");
        if (enters) {
            EXPECT_EQ(Count(events, "body enter target"), 1);
            EXPECT_EQ(Count(events, "target enter fin"), 1);
            // Touching at 0.6 apart: the body is at least 1.4 along.
            EXPECT_GE(body.GetTransform().Position2D().x, 1.4f - 1e-4f);
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(area.AttachedRigidbody(), &rb);
    EXPECT_NEAR(fin.GetTransform().Position2D().y, 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, TeleportedTransformMovesTheBodyBeforeTheStep) {
    db::GameObject& a = Ball("a", {10.0f, 0.0f});
    Ball("b", {0.0f, 0.0f}, BodyType::Kinematic);
    EXPECT_TRUE(Step().empty());
    a.GetTransform().SetPosition2D({0.3f, 0.0f});
    EXPECT_EQ(Count(Step(), "a enter b"), 1);
    a.GetTransform().SetPosition2D({10.0f, 0.0f});
    EXPECT_EQ(Count(Step(), "a exit b"), 1);
}

TEST_F(PhysicsTest, ReparentedAreaMovesWithItsNewBody) {
    db::GameObject& left = Ball("left", {-5.0f, 0.0f}, BodyType::Kinematic, 0.1f);
    db::GameObject& right = Ball("right", {5.0f, 0.0f}, BodyType::Kinematic, 0.1f);
    right.GetComponent<db::Rigidbody2D>()->SetVelocity({0.0f, 1.0f});
    db::GameObject& head = scene.CreateObject("head", &left);
    auto& area = head.AddComponent<db::CircleCollider2D>();
    Step();
    EXPECT_EQ(area.AttachedRigidbody(), left.GetComponent<db::Rigidbody2D>());
    head.SetParent(&right, false);
    Step();
    EXPECT_EQ(area.AttachedRigidbody(), right.GetComponent<db::Rigidbody2D>());
}

// An area standing alone is checked for a body above it only when its chain changed: a
// holder further up moved under a body must still carry the area along.
TEST_F(PhysicsTest, StandingAreaJoinsTheBodyItsHolderIsMovedUnder) {
    db::GameObject& carrier = Ball("carrier", {5.0f, 0.0f}, BodyType::Kinematic, 0.1f);
    carrier.GetComponent<db::Rigidbody2D>()->SetVelocity({0.0f, 1.0f});
    db::GameObject& holder = scene.CreateObject("holder");
    db::GameObject& head = scene.CreateObject("head", &holder);
    auto& area = head.AddComponent<db::CircleCollider2D>();
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(area.AttachedRigidbody(), nullptr);
    holder.SetParent(&carrier, false);
    Step();
    EXPECT_EQ(area.AttachedRigidbody(), carrier.GetComponent<db::Rigidbody2D>());
}

// Bodies are placed in Box2D once per step, after every change to their areas: an area that
// changes shape in the step its body is moved, or that a turning holder swings round, must
// meet what its new shape and place reach in that very step.
TEST_F(PhysicsTest, AreasMeetWhatTheyReachInTheStepTheirShapeOrPlaceChanged) {
    struct Case {
        const char* what;
        bool standing; // no body: the area has one of its own
        float radius;  // after the change
        glm::vec2 moveTo;
        float holderTurn; // degrees
    };
    const Case cases[] = {
        {"a body moved and its area grown", false, 0.9f, {3.0f, 0.0f}, 0.0f},
        {"a body moved and its area shrunk", false, 0.2f, {2.85f, 0.0f}, 0.0f},
        {"a standing area grown", true, 1.95f, {0.0f, 0.0f}, 0.0f},
        {"a standing area swung round by its holder", true, 0.3f, {0.0f, 0.0f}, 180.0f},
    };
    for (const Case& c : cases) {
        HeldMover w;
        db::GameObject& holder = *w.holder;
        db::GameObject& mover = *w.mover;
        if (!c.standing) mover.AddComponent<db::Rigidbody2D>().gravityScale = 0.0f;
        auto& area = mover.AddComponent<db::CircleCollider2D>();
        area.isTrigger = true;
        area.radius = 0.3f;
        area.offset = {1.0f, 0.0f};
        db::GameObject& probe = w.scene.CreateObject("probe");
        probe.GetTransform().SetPosition2D({c.standing ? -1.0f : 4.0f, 0.0f});
        probe.AddComponent<db::Rigidbody2D>().gravityScale = 0.0f;
        auto& target = probe.AddComponent<db::CircleCollider2D>();
        target.isTrigger = true;
        target.radius = 0.1f;
        const float dt = w.scene.GetTime().FixedDeltaTime();
        w.scene.Frame(dt);
        ASSERT_FALSE(w.physics.IsTouching(area, target)) << c.what;
        area.radius = c.radius;
        mover.GetTransform().SetPosition2D(c.moveTo);
        holder.GetTransform().SetLocalRotation(db::RotationZ(c.holderTurn));
        w.scene.Frame(dt);
        EXPECT_TRUE(w.physics.IsTouching(area, target)) << c.what;
    }
}

// An area standing alone that creeps along keeps its box in the broad phase while its piece
// still fits in it: past the box it must still meet what it reaches, and part from it again.
TEST_F(PhysicsTest, CreepingStandingAreaMeetsWhatItReachesAndPartsFromItAgain) {
    db::GameObject& area = Ball("area", {0.0f, 0.0f}, BodyType::Dynamic, 0.3f, false);
    db::GameObject& probe = Ball("probe", {1.5f, 0.0f}, BodyType::Dynamic, 0.1f);
    const auto& piece = *area.GetComponent<db::CircleCollider2D>();
    const auto& target = *probe.GetComponent<db::CircleCollider2D>();
    for (int i = 1; i <= 60; ++i) {
        const float x = 0.03f * static_cast<float>(i <= 40 ? i : 80 - i); // there and back
        area.GetTransform().SetPosition2D({x, 0.0f});
        Step();
        EXPECT_EQ(world.IsTouching(piece, target), x > 1.1f) << "at " << x;
    }
}

// Moving bodies among areas alone are tied to each other into one island by joints, which
// must not keep the tied bodies' areas from meeting.
TEST_F(PhysicsTest, MovingBodiesMeetEachOther) {
    db::GameObject& left = Ball("left", {-1.0f, 0.0f});
    db::GameObject& right = Ball("right", {1.0f, 0.0f});
    left.GetComponent<db::Rigidbody2D>()->SetVelocity({5.0f, 0.0f});
    right.GetComponent<db::Rigidbody2D>()->SetVelocity({-5.0f, 0.0f});
    int enters = 0;
    for (int i = 0; i < 10; ++i) enters += Count(Step(), "left enter right");
    EXPECT_EQ(enters, 1);
}

// A body that leaves takes its joints with it, the tie of the moving body after it included:
// the bodies that stay are tied again and go on meeting what they reach.
TEST_F(PhysicsTest, MovingBodiesGoOnMeetingWhenOneBetweenThemLeaves) {
    db::GameObject& first = Ball("first", {0.0f, 0.0f});
    db::GameObject& middle = Ball("middle", {0.0f, 5.0f});
    db::GameObject& last = Ball("last", {0.0f, 10.0f});
    for (db::GameObject* o : {&first, &middle, &last}) o->GetComponent<db::Rigidbody2D>()->SetVelocity({5.0f, 0.0f});
    Step();
    middle.SetActive(false);
    Ball("wall", {1.5f, 10.0f}, BodyType::Kinematic);
    int enters = 0;
    for (int i = 0; i < 10; ++i) enters += Count(Step(), "last enter wall");
    EXPECT_EQ(enters, 1);
}

TEST_F(PhysicsTest, SwitchingBodyTypeKeepsTheOverlapGoing) {
    db::GameObject& leg = Ball("leg", {0.0f, 0.0f});
    Ball("jelly", {0.4f, 0.0f});
    Step();
    leg.GetComponent<db::Rigidbody2D>()->SetKinematic(true);
    std::vector<std::string> events = Step();
    EXPECT_EQ(events, (std::vector<std::string>{"leg stay jelly", "jelly stay leg"}));
    leg.GetComponent<db::Rigidbody2D>()->SetKinematic(false);
    EXPECT_EQ(Step(), (std::vector<std::string>{"leg stay jelly", "jelly stay leg"}));
}

TEST_F(PhysicsTest, AreaWithoutPiecesLetsGoOfABodyThatLeaves) {
    db::GameObject& body = Ball("body", {0.0f, 0.0f}, BodyType::Dynamic, 0.1f);
    db::GameObject& child = scene.CreateObject("child", &body);
    auto& outline = child.AddComponent<db::PolygonCollider2D>();
    outline.points.clear(); // no area yet
    outline.isTrigger = true;
    child.AddComponent<ContactLog>().log = &log;
    Step();
    EXPECT_EQ(outline.AttachedRigidbody(), body.GetComponent<db::Rigidbody2D>());
    body.GetComponent<db::Rigidbody2D>()->SetEnabled(false);
    outline.points = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    Ball("visitor", {0.5f, 0.0f}, BodyType::Dynamic, 0.1f);
    std::vector<std::string> events = Step();
    EXPECT_EQ(outline.AttachedRigidbody(), nullptr) << "the area stands on its own now";
    EXPECT_EQ(Count(events, "child enter visitor"), 1);
}

} // namespace
} // namespace dbtest
