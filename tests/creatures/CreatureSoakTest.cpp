// A minute of every kind of creature together with real contacts and a bubble stream:
// nothing is logged, the pools stay consistent, and jellyfish explode and moose drown.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "creatures/CreatureWorld.h"
#include "platform/core/Log.h"

namespace deepbreath::testing {
namespace {

// One set serves both loops, so a creature listed twice fails whether the repeat is within a list
// or across the two. The active flag must agree with the list as well.
template <class T> void ExpectEachOnce(const std::vector<T*>& queue, const std::vector<T*>& active, const char* kind) {
    std::set<T*> seen;
    for (T* t : queue) {
        EXPECT_TRUE(seen.insert(t).second) << kind << " queued twice";
        EXPECT_FALSE(t->GetGameObject().ActiveSelf()) << kind << " queued but active";
    }
    for (T* t : active) {
        EXPECT_TRUE(seen.insert(t).second) << kind << " both queued and active";
        EXPECT_TRUE(t->GetGameObject().ActiveSelf()) << kind << " active but switched off";
    }
}

TEST(CreatureSoak, EveryKindTogetherForAMinute) {
    // Created before the world, so that messages logged while the level is being built count too.
    db::LogCapture log;
    CreatureWorld w;
    ProgressionHandler& p = *w.progression;
    w.CameraAt(-20.0f);
    w.zunn->GetTransform().SetPosition({0.0f, -20.0f, 0.0f});
    w.generator->UpdateFrequency(BubbleGenerator::FrequencySetting(2.0f, 0.3f, 0.1f));
    // The swimmer takes part: it is hurt, grabbed, dragged and breathes like in play.
    w.zunn->SetEnabled(true);
    w.zunn->playable = true;

    int exploded = 0, drowned = 0;
    // Holds the jellyfish whose present death has already been counted. A dead one stays listed
    // for many frames and would otherwise add to the totals on each of them.
    std::set<const Jelly*> counted;
    for (int second = 0; second < 60; ++second) {
        // Each case comes up six times in the sixty rounds. The two flags of CreateJelly are head
        // and poison, so case 1 makes a moose and case 2 a plain jellyfish. Case 9 adds nothing.
        switch (second % 10) {
        case 0: p.CreateFrog(false, nullptr); break;
        case 1: p.CreateJelly(true, false, nullptr); break;
        case 2: p.CreateJelly(false, false, nullptr); break;
        case 3: p.CreateJelly(true, true, nullptr)->SetLow(true); break;
        case 4: p.CreateJelly(false, true, nullptr); break;
        case 5: p.CreateFrog(true, nullptr); break;
        case 6: p.CreateJelly(true, false, nullptr)->SetFast(true); break;
        case 7: p.CreateJelly(true, true, nullptr); break;
        case 8: p.Flash(); break;
        default: break;
        }
        // Sixty frames of 1/60 s make up one simulated second between two spawns.
        for (int frame = 0; frame < 60; ++frame) {
            w.Step();
            for (const std::vector<Jelly*>* list : {&p.activeJellies, &p.activePoisonJellies})
                for (const Jelly* j : *list) {
                    if (!j->IsDead() || counted.count(j)) continue;
                    // The head tells the deaths apart: a dead jellyfish that still has one is
                    // counted as drowned, one without as exploded.
                    counted.insert(j);
                    (j->HasHead() ? drowned : exploded) += 1;
                }
            // A revived or reused jellyfish may die again.
            for (auto it = counted.begin(); it != counted.end();) it = (*it)->IsDead() ? std::next(it) : counted.erase(it);
        }
        // Swallowed air makes jellies explode sooner; hand some out as the stream would.
        for (Jelly* j : p.activeJellies)
            if (!j->HasHead() && !j->IsDead()) j->GetOxygen(8.0f);
    }

    // These two guard the test itself, since a run without deaths would leave the reuse of dead
    // creatures untried.
    EXPECT_GT(exploded, 0);
    EXPECT_GT(drowned, 0);
    EXPECT_EQ(log.Count(db::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(db::LogLevel::Error), 0);
    ExpectEachOnce(p.nonActiveJellies, p.activeJellies, "jelly");
    ExpectEachOnce(p.nonActivePoisonJellies, p.activePoisonJellies, "poison jelly");
    ExpectEachOnce(p.nonActiveFrogs, p.activeFrogs, "frog");
    ExpectEachOnce(p.nonActiveHeads, p.activeHeads, "head");
    ExpectEachOnce(p.nonActiveLegs, p.activeLegs, "leg");
    for (const Enemy* e : p.activeEnemies) EXPECT_TRUE(e->GetGameObject().ActiveSelf());
    for (const Jelly* j : p.activeJellies) {
        if (j->Dragging()) { EXPECT_TRUE(j->Dragging()->Owner().ActiveInHierarchy()) << "drags a pooled victim"; }
        if (j->Grabbing()) { EXPECT_TRUE(j->Grabbing()->Owner().ActiveInHierarchy()) << "holds a pooled victim"; }
        // The link must hold in both directions, or a head taken from the pool could still belong
        // to another body.
        if (j->HasHead()) { EXPECT_EQ(j->GetHead()->Body(), j); }
    }
}

} // namespace
} // namespace deepbreath::testing
