#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "boss/Boss.h"
#include "boss/Head.h"
#include "bubbles/Bubble.h"
#include "bubbles/BubbleGenerator.h"
#include "creatures/Frog.h"
#include "creatures/Jelly.h"
#include "flow/GameManager.h"
#include "platform/app/AppControl.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/gfx/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "player/Surface.h"
#include "player/Zunn.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {
namespace {

bool Shown(const db::Component& c) { return c.GetGameObject().ActiveInHierarchy(); }

glm::vec2 Pos(const db::Component& c) { return c.GetTransform().Position2D(); }

// The view as the camera shows it: centre and half sizes.
struct View {
    glm::vec2 center{0.0f};
    glm::vec2 half{5.0f};
    bool Contains(glm::vec2 p, float margin = 0.0f) const {
        return std::abs(p.x - center.x) < half.x - margin && std::abs(p.y - center.y) < half.y - margin;
    }
};

View CurrentView() {
    View v;
    if (db::Camera* cam = db::Camera::Main()) {
        v.center = cam->GetTransform().Position2D();
        v.half = {cam->orthographicSize * cam->Aspect(), cam->orthographicSize};
    }
    return v;
}

glm::vec2 Normalized(glm::vec2 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : glm::vec2(0.0f);
}

// Every live jellyfish on screen (or just off it, about to come in).
void VisibleJellies(const View& view, std::vector<const Jelly*>& out) {
    out.clear();
    const ProgressionHandler* p = ProgressionHandler::instance;
    if (!p) return;
    for (const auto* list : {&p->activeJellies, &p->activePoisonJellies})
        for (const Jelly* j : *list)
            if (j && Shown(*j) && !j->IsDead() && view.Contains(Pos(*j), -1.5f)) out.push_back(j);
}

long ResidentKB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

} // namespace

void Autopilot::Fields(db::FieldVisitor& v) {
    db::Field(v, "menuTapInterval", menuTapInterval);
    db::Field(v, "fleeRadius", fleeRadius);
    db::Field(v, "lowAir", lowAir);
    db::Field(v, "strokeCooldown", strokeCooldown);
    db::Field(v, "endingWatchSeconds", endingWatchSeconds);
    db::Field(v, "restartAfterEnding", restartAfterEnding);
}

void Autopilot::Update() {
    if (!db::Input::Current()) return;
    ReleaseTaps();
    double now = GetScene().GetTime().RealTime();
    const GameManager* manager = GameManager::instance;
    const std::string_view state = manager ? manager->StateName() : "splash";
    if (state == "splash" || state == "intro") PlayMenus(now);
    else if (state == "playing") Play(now);
    else {
        SetAxis("Horizontal", 0.0f, lastHorizontal);
        SetAxis("Vertical", 0.0f, lastVertical);
    }
    // A player who has watched the ending closes the game, or plays it again.
    if (state != "ending") {
        endingSeen = -1.0;
    } else if (endingSeen < 0.0) {
        endingSeen = now;
        if (restartAfterEnding)
            loops.push_back({GetScene().GetTime().GameTime(), GetScene().ObjectCount(),
                             ProgressionHandler::instance ? ProgressionHandler::instance->PoolSize() : 0,
                             ResidentKB()});
    } else if (now - endingSeen > endingWatchSeconds) {
        if (restartAfterEnding) LeaveEnding();
        else db::AppControl::RequestQuit();
    }
}

// The restart button shows last on the ending screen; a player moves the selection onto
// it and presses Submit, once a menu tap interval.
void Autopilot::LeaveEnding() {
    const GameManager* manager = GameManager::instance;
    db::EventSystem* events = db::EventSystem::Current();
    if (!manager || !events) return;
    double now = GetScene().GetTime().RealTime();
    if (now - lastMenuTap < menuTapInterval) return;
    for (const db::CanvasGroup* group : {manager->ending.restartPortrait.Get(), manager->ending.restartLandscape.Get()}) {
        if (!group || !group->GetGameObject().ActiveInHierarchy()) continue;
        db::Button* button = group->GetGameObject().GetComponentInChildren<db::Button>();
        if (!button || !button->interactable) continue;
        events->SetSelectedGameObject(&button->GetGameObject());
        lastMenuTap = now;
        Tap("Submit");
        return;
    }
}

// The splash, the continue choice and the brightness screen answer Submit; the intro's
// first Stroke starts the dive. Alternating the two gets through all of them.
void Autopilot::PlayMenus(double now) {
    if (now - lastMenuTap < menuTapInterval) return;
    lastMenuTap = now;
    Tap(menuTaps++ % 2 == 0 ? "Submit" : "Stroke");
}

void Autopilot::Play(double now) {
    Decision d = Decide();
    SetAxis("Horizontal", d.steer.x, lastHorizontal);
    SetAxis("Vertical", d.steer.y, lastVertical);
    if (d.stroke && now - lastStroke >= strokeCooldown) {
        lastStroke = now;
        Tap("Stroke");
    }
}

Autopilot::Decision Autopilot::Decide() const {
    Decision d;
    const Zunn* zunn = Zunn::instance;
    if (!zunn || !Shown(*zunn)) return d;
    const View view = CurrentView();
    const glm::vec2 me = Pos(*zunn);
    const float air = zunn->maxOxygen > 0.0f ? zunn->oxygen / zunn->maxOxygen : 1.0f;
    // The lists live in the autopilot between frames, so that deciding needs no heap.
    std::vector<const Jelly*>& jellies = scratch.jellies;
    VisibleJellies(view, jellies);

    // Danger: a push away from every jellyfish close by, stronger the closer it is.
    glm::vec2 flee{0.0f};
    float nearest = std::numeric_limits<float>::max();
    for (const Jelly* j : jellies) {
        glm::vec2 away = me - Pos(*j);
        float dist = glm::length(away);
        nearest = std::min(nearest, dist);
        if (dist < fleeRadius) flee += Normalized(away) * (fleeRadius - dist) / fleeRadius;
    }

    glm::vec2 goal = view.center;
    bool haveGoal = false;
    auto nearestOf = [&](auto&& positions) {
        float best = std::numeric_limits<float>::max();
        glm::vec2 at{0.0f};
        for (glm::vec2 p : positions) {
            float dist = glm::length(p - me);
            if (dist < best) best = dist, at = p;
        }
        return std::pair<float, glm::vec2>{best, at};
    };

    // Air: the nearest air bubble in view; the surface when it is in view and no bubble is.
    std::vector<glm::vec2>& airBubbles = scratch.airBubbles;
    airBubbles.clear();
    if (const BubbleGenerator* g = BubbleGenerator::instance)
        for (const auto* list : {&g->activeBubbles, &g->activeBigBubbles})
            for (const Bubble* b : *list)
                if (b && Shown(*b) && !b->IsPoison() && !b->IsDying() && view.Contains(Pos(*b), 0.3f))
                    airBubbles.push_back(Pos(*b));
    auto [bubbleDist, bubbleAt] = nearestOf(airBubbles);

    // Held by a jellyfish: only a fresh air bubble frees the swimmer, so swim for one.
    if (zunn->Grabbed() || zunn->Dragged()) {
        glm::vec2 to = airBubbles.empty() ? glm::vec2(0.0f, 1.0f) : bubbleAt - me;
        d.steer = glm::clamp(Normalized(to) * 1.5f, glm::vec2(-1.0f), glm::vec2(1.0f));
        d.stroke = true;
        return d;
    }

    if (air < lowAir) {
        if (!airBubbles.empty()) goal = bubbleAt, haveGoal = true;
        else if (Surface::WaterLevel() < view.center.y + view.half.y) goal = {me.x, Surface::WaterLevel()}, haveGoal = true;
    }

    // The boss fight: heads come off only on a headless jellyfish that touches them, so the
    // swimmer stands beyond a head from the closest chaser.
    const Boss* boss = Boss::instance;
    const ProgressionHandler* progression = ProgressionHandler::instance;
    if (!haveGoal && boss && Shown(*boss) && !boss->Dead() && progression) {
        float best = std::numeric_limits<float>::max();
        for (const Head* h : progression->activeHeads) {
            if (!h || !Shown(*h) || !h->IsBossFrog()) continue;
            glm::vec2 head = Pos(*h);
            for (const Jelly* j : jellies) {
                if (j->HasHead()) continue;
                float dist = glm::length(Pos(*j) - head);
                if (dist < best) {
                    best = dist;
                    goal = head + Normalized(head - Pos(*j)) * 1.2f;
                    haveGoal = true;
                }
            }
            if (best == std::numeric_limits<float>::max()) {
                // No chaser yet: wait near a head, out of the moose's reach.
                float dist = glm::length(head - me);
                if (!haveGoal || dist < glm::length(goal - me)) goal = head + glm::vec2(0.0f, 2.0f), haveGoal = true;
            }
        }
    }

    // Frogs: fetch one that follows nobody; with frogs in tow, lead the palest of them (the
    // one with least air) past a bubble: the swimmer passes beside it, the frog behind
    // swims through it.
    if (!haveGoal && progression) {
        std::vector<glm::vec2>& loose = scratch.looseFrogs;
        loose.clear();
        const Frog* neediest = nullptr;
        for (const Frog* f : progression->activeFrogs) {
            if (!f || !Shown(*f) || f->IsDead() || f->IsAscending() || f->IsGrabbed() || f->IsDragged() ||
                !view.Contains(Pos(*f), 0.3f))
                continue;
            if (f->Targeting() && f->Target()) {
                if (!neediest || f->Oxygen() < neediest->Oxygen()) neediest = f;
            } else {
                loose.push_back(Pos(*f));
            }
        }
        auto [frogDist, frogAt] = nearestOf(loose);
        if (!loose.empty()) {
            goal = frogAt, haveGoal = true;
        } else if (neediest && !airBubbles.empty()) {
            const glm::vec2 frog = Pos(*neediest);
            glm::vec2 bubble = airBubbles.front();
            for (glm::vec2 b : airBubbles)
                if (glm::length(b - frog) < glm::length(bubble - frog)) bubble = b;
            glm::vec2 along = Normalized(bubble - frog);
            goal = bubble + along * 1.5f + glm::vec2(-along.y, along.x) * 0.7f;
            haveGoal = true;
        } else if (!airBubbles.empty() && bubbleDist < view.half.y) {
            goal = bubbleAt, haveGoal = true;
        }
    }

    glm::vec2 toGoal = goal - me;
    glm::vec2 want = Normalized(toGoal) * std::min(1.0f, glm::length(toGoal));
    // Keep inside the view with a margin, and below the water line unless going for air.
    if (me.x < view.center.x - view.half.x + 1.0f) want.x = std::max(want.x, 0.5f);
    if (me.x > view.center.x + view.half.x - 1.0f) want.x = std::min(want.x, -0.5f);
    if (me.y < view.center.y - view.half.y + 1.0f) want.y = std::max(want.y, 0.5f);
    if (me.y > view.center.y + view.half.y - 1.0f) want.y = std::min(want.y, -0.5f);
    want += flee * 2.0f;
    d.steer = glm::clamp(want, glm::vec2(-1.0f), glm::vec2(1.0f));
    d.stroke = nearest < fleeRadius * 0.6f || (haveGoal && glm::length(toGoal) > 3.0f);
    return d;
}

void Autopilot::Tap(const std::string& action) {
    db::ScriptEvent e;
    e.frame = GetScene().GetTime().FrameCount() + 1;
    e.kind = db::ScriptEvent::Kind::Press;
    e.action = action;
    db::Input::Current()->Queue(e);
    (action == "Stroke" ? strokeHeld : submitHeld) = true;
}

// A tap lasts one frame; releasing before the next press makes every tap a fresh press.
void Autopilot::ReleaseTaps() {
    if (strokeHeld) Release("Stroke", strokeHeld);
    if (submitHeld) Release("Submit", submitHeld);
}

void Autopilot::Release(const char* action, bool& held) {
    db::ScriptEvent e;
    e.frame = GetScene().GetTime().FrameCount() + 1;
    e.kind = db::ScriptEvent::Kind::Release;
    e.action = action;
    db::Input::Current()->Queue(e);
    held = false;
}

// Only changes go to the input layer, rounded, so the queue stays small.
void Autopilot::SetAxis(const char* axis, float value, float& last) {
    value = std::round(value * 10.0f) / 10.0f;
    if (value == last) return;
    last = value;
    db::ScriptEvent e;
    e.frame = GetScene().GetTime().FrameCount() + 1;
    e.kind = db::ScriptEvent::Kind::Axis;
    e.action = axis;
    e.value = value;
    db::Input::Current()->Queue(e);
}

} // namespace deepbreath
