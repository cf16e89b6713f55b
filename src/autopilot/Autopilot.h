#pragma once
// A player program for `--autopilot`: it looks at what the screen shows (where the swimmer,
// bubbles, frogs, jellyfish and heads are, which screen is up, how blue or red the swimmer
// reads) and answers only through the input layer, as a player at the keyboard would:
// Submit through the splash, continue and brightness screens, Stroke to dive, then the
// "Horizontal"/"Vertical" axes and Stroke every frame. It never writes the game's state.
//
// Its choices, in order: flee a jellyfish that is about to touch; breathe (bubbles, or the
// surface when it is in view) when air runs low; in the boss fight, stand beyond a boss
// head from the nearest headless jellyfish so that the chaser runs through the head and
// carries it off; gather frogs that are not yet following; take bubbles for the frogs in
// tow; otherwise keep to the middle of the view.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace deepbreath {

class Jelly;

class Autopilot : public db::Component {
public:
    // Seconds between taps on the menus; the splash's fades ignore faster ones anyway.
    float menuTapInterval = 0.5f;
    // Jellyfish closer than this push the swimmer away.
    float fleeRadius = 3.0f;
    // Below this fraction of air the swimmer goes for air before anything else.
    float lowAir = 0.45f;
    float strokeCooldown = 0.6f;
    // Real seconds of the ending watched before closing the game.
    float endingWatchSeconds = 10.0f;
    // Instead of closing the game after the ending, choose the ending's restart button and
    // play again (long soak runs; `DEEPBREATH_AUTOPILOT_LOOP=1` sets it for --autopilot).
    bool restartAfterEnding = false;

    void Fields(db::FieldVisitor& v) override;
    void Update() override;

    // Figures taken each time it restarts the game from the ending, for soak runs.
    struct LoopFigures {
        double gameSeconds = 0.0;
        size_t sceneObjects = 0;
        size_t poolCreatures = 0;
        long residentKB = 0; // VmRSS, 0 where /proc is not there
    };
    const std::vector<LoopFigures>& Loops() const { return loops; }

    // What the program decided for this frame.
    struct Decision {
        glm::vec2 steer{0.0f}; // -1..1 per axis
        bool stroke = false;
    };
    Decision Decide() const;

private:
    void PlayMenus(double now);
    void Play(double now);
    void Tap(const std::string& action);
    void SetAxis(const char* axis, float value, float& last);
    void ReleaseTaps();
    void Release(const char* action, bool& held);
    void LeaveEnding();

    double lastMenuTap = -1.0;
    double lastStroke = -10.0;
    double endingSeen = -1.0;
    int menuTaps = 0;
    float lastHorizontal = 0.0f;
    float lastVertical = 0.0f;
    bool strokeHeld = false;
    bool submitHeld = false;
    std::vector<LoopFigures> loops;
    // What Decide looks at, kept so that it reuses the storage every frame.
    struct Seen {
        std::vector<const Jelly*> jellies;
        std::vector<glm::vec2> airBubbles;
        std::vector<glm::vec2> looseFrogs;
    };
    mutable Seen scratch;
};

} // namespace deepbreath
