// The creature pools of the progression: one first-in-first-out queue of inactive instances
// and one list of active ones per kind. Instances are made from the templates only when
// their queue is empty and are never destroyed, so after the first waves no object is made.
#include <algorithm>
#include <limits>

#include "boss/Head.h"
#include "creatures/Frog.h"
#include "creatures/Jelly.h"
#include "creatures/JellyLeg.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"
#include "render/PolypStopper.h"

namespace deepbreath {

namespace {

// Compares pointers in one pass over the list; AddOnce runs it on every insertion.
template <class T, class C> bool Contains(const C& c, const T* item) {
    return std::find(c.begin(), c.end(), item) != c.end();
}
// Keeps a pointer from standing in a list twice. If a creature were returned twice and queued
// twice, Dequeue would hand the same instance to two callers.
template <class T, class C> void AddOnce(C& c, T* item) {
    if (!Contains(c, item)) c.push_back(item);
}
// Keeps the rest in order. An item that is not in the list changes nothing, so a Return method can
// run again for the same creature without upsetting the lists.
template <class T, class C> void Remove(C& c, const T* item) {
    c.erase(std::remove(c.begin(), c.end(), item), c.end());
}

// The queues are vectors: a deque drops and takes a block every few dozen returns, and
// they hold a few dozen at most, so moving them up by one costs less than that.
template <class T> T* Dequeue(std::vector<T*>& queue) {
    // Null tells the Create methods that nothing can be reused and that they must call MakeFrom.
    if (queue.empty()) return nullptr;
    T* item = queue.front();
    queue.erase(queue.begin());
    return item;
}

// An instance of the template with its T, from the reserve while it lasts; a template
// without one is bad data.
template <class T>
T* MakeFrom(db::Scene& scene, db::TemplateReserve& reserve, const db::AssetRef<db::Template>& tmpl, const char* field) {
    if (!tmpl) {
        db::Log::Error("ProgressionHandler: {} is not set; no creature made", field);
        return nullptr;
    }
    db::GameObject& object = reserve.Take(scene, *tmpl.Get());
    T* component = object.GetComponent<T>();
    if (!component) {
        db::Log::Error("ProgressionHandler: template '{}' ({}) has no {} on its root", tmpl.Get()->Name(),
                       tmpl.Get()->File(), field);
        // The one place here where an instance is destroyed: it never reached a list, and the null
        // component returned below tells the caller that nothing was made.
        scene.Destroy(object);
    }
    return component;
}

void SetSortingOrder(db::GameObject& object, int order) {
    if (auto* sr = object.GetComponent<db::SpriteRenderer>()) sr->sortingOrder = order;
}

// The result can still be null, which the helpers below answer with the origin and a half size of
// 5.
const db::Camera* ViewCamera(const db::Camera* cam) { return cam ? cam : db::Camera::Main(); }

glm::vec3 CameraPosition(const db::Camera* cam) { return cam ? cam->GetTransform().Position() : glm::vec3(0.0f); }

float HalfHeight(const db::Camera* cam) { return cam ? cam->orthographicSize : 5.0f; }

float HalfWidth(const db::Camera* cam) { return cam ? cam->orthographicSize * cam->Aspect() : 5.0f; }

// With the camera at (0, -20), a half height of 5 and a rule of (2, -1), the point is (2, -26),
// one unit below the bottom edge.
glm::vec3 RulePoint(const db::Camera* cam, const Wave::SpecificSpawnRule& rule) {
    return CameraPosition(cam) - glm::vec3(0.0f, HalfHeight(cam), 0.0f) + rule.pos;
}

} // namespace

void ProgressionHandler::FillReserves() {
    db::Scene& scene = GetScene();
    jellyReserve.Fill(scene, jellyTemplate, reserveJellies);
    poisonJellyReserve.Fill(scene, poisonJellyTemplate, reservePoisonJellies);
    frogReserve.Fill(scene, frogTemplate, reserveFrogs);
    headReserve.Fill(scene, headTemplate, reserveHeads);
    legReserve.Fill(scene, legTemplate, reserveLegs);
    // Every list a creature can be on takes room for the whole reserve now, so the busiest
    // wave does not grow one the first time it is reached.
    db::ReserveRoom(reserveJellies, activeJellies, nonActiveJellies);
    db::ReserveRoom(reservePoisonJellies, activePoisonJellies, nonActivePoisonJellies);
    db::ReserveRoom(reserveFrogs, activeFrogs, nonActiveFrogs);
    db::ReserveRoom(reserveHeads, activeHeads, nonActiveHeads);
    db::ReserveRoom(reserveLegs, activeLegs, nonActiveLegs);
    // Both kinds of jelly and the frogs share this list, so it needs the sum: reserves of 20, 10
    // and 5 need room for 35. CreateHead and CreateLeg add nothing to it.
    db::ReserveRoom(reserveJellies + reservePoisonJellies + reserveFrogs, activeEnemies);
    db::ReserveRoom(reserveJellies + reservePoisonJellies, jelliesToClear);
    db::ReserveRoom(reserveLegs, legsToClear);
    db::ReserveRoom(reserveFrogs, frogsToClear);
    // A leg that touches a polyp sticks to it as its child until the pool takes it back:
    // every polyp takes room for all the legs.
    std::vector<PolypStopper*> polyps;
    for (db::GameObject* root : scene.Roots()) root->GetComponentsInChildren(polyps, true);
    for (PolypStopper* polyp : polyps) {
        db::Transform& t = polyp->GetTransform();
        // Room is added on top of the children already there. The clamp comes before the cast, as
        // a negative count turned into size_t would wrap to a huge number.
        t.ReserveChildren(t.ChildCount() + static_cast<size_t>(std::max(reserveLegs, 0)));
    }
}

void ProgressionHandler::WakeReserve() {
    // The order is a priority: the loop stops at the first reserve whose WakeOne returns true, so
    // a later reserve is tried only when the earlier ones had no success.
    for (db::TemplateReserve* r : {&jellyReserve, &poisonJellyReserve, &frogReserve, &headReserve, &legReserve})
        if (r->WakeOne(GetScene())) return;
}

// Reuses a queued instance or makes one, sets it up, places it, then lists it. Null comes back
// only when the queue is empty and MakeFrom fails; no depth or list has changed then.
Jelly* ProgressionHandler::CreateJelly(bool head, bool poison, const Wave::SpecificSpawnRule* spawnRule) {
    std::vector<Jelly*>& queue = poison ? nonActivePoisonJellies : nonActiveJellies;
    std::vector<Jelly*>& active = poison ? activePoisonJellies : activeJellies;
    Jelly* jelly = Dequeue(queue);
    if (jelly) {
        jelly->Restart();
    } else {
        jelly = MakeFrom<Jelly>(GetScene(), poison ? poisonJellyReserve : jellyReserve,
                                poison ? poisonJellyTemplate : jellyTemplate,
                                poison ? "poisonJellyTemplate" : "jellyTemplate");
        if (!jelly) return nullptr;
        // Orders are given here only when an instance is made. Starting at 10, this jelly gets 10
        // and its Whirl 9, and the next new jelly gets 13 and 12, so two jellies do not share a
        // layer.
        SetSortingOrder(jelly->GetGameObject(), lastJellyDepth);
        if (db::GameObject* whirl = jelly->GetGameObject().FindChild("Whirl"))
            SetSortingOrder(*whirl, lastJellyDepth - 1);
        lastJellyDepth += 3;
    }
    // Before it is placed: a moose takes its first push from where it last was.
    jelly->Init(head);
    const db::Camera* view = ViewCamera(cam);
    if (spawnRule) {
        jelly->GetTransform().SetPosition(RulePoint(view, *spawnRule));
    } else {
        const float w = HalfWidth(view);
        const float x = db::Random::Shared().Range(-w, w);
        jelly->GetTransform().SetPosition({x, CameraPosition(view).y - HalfHeight(view) - 7.0f, 0.0f});
    }
    // The list per kind serves returning and clearing, and activeEnemies serves the checks on what
    // is left, so a jelly in play must be on both.
    AddOnce(active, jelly);
    AddOnce(activeEnemies, static_cast<Enemy*>(jelly));
    return jelly;
}

Jelly* ProgressionHandler::CreateMoose(bool poison) { return CreateJelly(true, poison, nullptr); }

Frog* ProgressionHandler::CreateFrog(bool fromBelow, const Wave::SpecificSpawnRule* spawnRule) {
    Frog* frog = Dequeue(nonActiveFrogs);
    if (frog) {
        frog->Restart();
    } else {
        frog = MakeFrom<Frog>(GetScene(), frogReserve, frogTemplate, "frogTemplate");
        if (!frog) return nullptr;
        SetSortingOrder(frog->GetGameObject(), lastFrogDepth);
        lastFrogDepth += 1;
    }
    frog->Init();
    const db::Camera* view = ViewCamera(cam);
    const float w = HalfWidth(view);
    const float h = HalfHeight(view);
    const glm::vec3 c = CameraPosition(view);
    glm::vec3 p;
    if (spawnRule) {
        p = RulePoint(view, *spawnRule);
    } else if (fromBelow) {
        const float x = db::Random::Shared().Range(-w, w);
        const int below = db::Random::Shared().Range(5, 7);
        p = {x, c.y - h - static_cast<float>(below), 0.0f};
    } else {
        // Flipped only in this branch, so ruled frogs and frogs from below do not disturb the
        // alternation. With w 10, h 5 and the camera at y -20, y0 is -22.5: the left point is
        // (-12, -24.5) and the right one (11, -22.5).
        frogSpawnSide = !frogSpawnSide;
        const float y0 = c.y - 0.5f * h;
        p = frogSpawnSide ? glm::vec3(-(w + 2.0f), y0 - 2.0f, 0.0f) : glm::vec3(w + 1.0f, y0, 0.0f);
    }
    frog->GetTransform().SetPosition(p);
    AddOnce(activeFrogs, frog);
    AddOnce(activeEnemies, static_cast<Enemy*>(frog));
    return frog;
}

Head* ProgressionHandler::CreateHead(db::Transform& body) {
    Head* head = Dequeue(nonActiveHeads);
    if (head)
        head->Restart();
    else
        head = MakeFrom<Head>(GetScene(), headReserve, headTemplate, "headTemplate");
    if (!head) return nullptr;
    SetSortingOrder(head->GetGameObject(), -2);
    head->GetTransform().SetParent(&body);
    // A body without a Jelly component is treated as the boss. AttachToBoss runs with the head
    // already under that body.
    if (!body.Owner().GetComponent<Jelly>()) head->AttachToBoss();
    head->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    AddOnce(activeHeads, head);
    return head;
}

JellyLeg* ProgressionHandler::CreateLeg(const glm::vec3& pos, float spread, bool poison) {
    JellyLeg* leg = Dequeue(nonActiveLegs);
    if (leg)
        leg->Restart();
    else
        leg = MakeFrom<JellyLeg>(GetScene(), legReserve, legTemplate, "legTemplate");
    if (!leg) return nullptr;
    leg->SetColor(poison);
    AddOnce(activeLegs, leg);
    // Spread scales only the sideways speed: a speed of (2, 3) with spread -0.5 gives (-1, 3).
    if (db::Rigidbody2D* body = leg->Body()) body->SetVelocity({leg->Speed().x * spread, leg->Speed().y});
    leg->GetTransform().SetPosition(pos);
    return leg;
}

// The poison flag picks both lists, so it must still have the value it had when CreateJelly listed
// the jelly, or Remove would miss it.
void ProgressionHandler::ReturnJelly(Jelly& jelly) {
    Remove(jelly.poison ? activePoisonJellies : activeJellies, &jelly);
    AddOnce(jelly.poison ? nonActivePoisonJellies : nonActiveJellies, &jelly);
    if (Head* head = jelly.GetHead()) ReturnHead(*head);
    Remove(activeEnemies, static_cast<Enemy*>(&jelly));
    jelly.Restart();
    // Comes last, so the jelly ends inactive whatever Restart has done.
    jelly.GetGameObject().SetActive(false);
}

void ProgressionHandler::ReturnHead(Head& head) {
    Remove(activeHeads, &head);
    AddOnce(nonActiveHeads, &head);
    head.GetGameObject().SetActive(false);
}

void ProgressionHandler::ReturnFrog(Frog& frog) {
    Remove(activeFrogs, &frog);
    AddOnce(nonActiveFrogs, &frog);
    Remove(activeEnemies, static_cast<Enemy*>(&frog));
    frog.GetGameObject().SetActive(false);
}

void ProgressionHandler::ReturnLeg(JellyLeg& leg) {
    Remove(activeLegs, &leg);
    AddOnce(nonActiveLegs, &leg);
    leg.GetGameObject().SetActive(false);
}

void ProgressionHandler::KillAllEnemies() {
    // The Return methods erase from the active lists, which would break a loop running over those
    // same lists, so the loops below go over copies.
    jelliesToClear.assign(activeJellies.begin(), activeJellies.end());
    jelliesToClear.insert(jelliesToClear.end(), activePoisonJellies.begin(), activePoisonJellies.end());
    legsToClear.assign(activeLegs.begin(), activeLegs.end());
    frogsToClear.assign(activeFrogs.begin(), activeFrogs.end());
    for (Jelly* jelly : jelliesToClear) {
        ReturnJelly(*jelly);
        // For a head that ReturnJelly has already handed back, the lists stay as they are: Remove
        // finds nothing and AddOnce finds it queued.
        if (Head* head = jelly->GetHead()) ReturnHead(*head);
    }
    for (JellyLeg* leg : legsToClear) ReturnLeg(*leg);
    for (Frog* frog : frogsToClear) ReturnFrog(*frog);
}

bool ProgressionHandler::AnyEnemiesLeft() const {
    // With finishDelay on the current wave, a dead enemy still counts until it is taken off the
    // list; otherwise it stops counting at death.
    const bool holdDead = currentWave && currentWave->finishDelay;
    for (const Enemy* e : activeEnemies) {
        if (e->IsDead() && !holdDead) continue;
        const Frog* frog = e->AsFrog();
        if (frog && frog->OnSurface()) continue;
        return true;
    }
    return false;
}

bool ProgressionHandler::AllEnemiesDead() const {
    // True for an empty list as well.
    return std::all_of(activeEnemies.begin(), activeEnemies.end(), [](const Enemy* e) { return e->IsDead(); });
}

// A living enemy that is no frog makes this false, and dead ones are passed over. A frog counts
// even when dead, and an empty list gives false.
bool ProgressionHandler::OnlyFrogsLeft() const {
    bool anyFrog = false;
    for (const Enemy* e : activeEnemies) {
        if (e->AsFrog())
            anyFrog = true;
        else if (!e->IsDead())
            return false;
    }
    return anyFrog;
}

// Zunn is the first candidate, so the result can be Zunn's transform rather than a frog's. It is
// null only without Zunn and without an eligible frog.
db::Transform* ProgressionHandler::GetClosestFrog(const glm::vec3& pos) const {
    db::Transform* candidate = nullptr;
    float best = 0.0f;
    if (Zunn::instance) {
        candidate = &Zunn::instance->GetTransform();
        const glm::vec3 d = candidate->Position() - pos;
        best = glm::dot(d, d);
    }
    for (Frog* frog : activeFrogs) {
        if (frog->IsDragged() || frog->IsGrabbed() || frog->IsAscending()) continue;
        const glm::vec3 d = frog->GetTransform().Position() - pos;
        const float sq = glm::dot(d, d);
        // Squared distances order like real ones and save the root: Zunn at 3 units gives 9, a
        // frog at 2 gives 4 and wins. On a tie the earlier candidate stays.
        if (!candidate || sq < best) {
            candidate = &frog->GetTransform();
            best = sq;
        }
    }
    return candidate;
}

// Measures along x only, and gives the largest float when no jelly in the list is dragging.
float ProgressionHandler::DistToClosestJellyDragger(float xPos) const {
    float best = std::numeric_limits<float>::max();
    for (const Jelly* jelly : activeJellies)
        if (jelly->IsDragging()) best = std::min(best, std::abs(xPos - jelly->GetTransform().Position().x));
    return best;
}

} // namespace deepbreath
