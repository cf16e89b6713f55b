/*
 * Plays small hand-built clips and checks the frames, curve values and states that come out, first
 * through an Animator, then on bare clips, then through the plain Animation component. The fixture
 * registers its clips, builds one object with a SpriteRenderer and an Animator, and each
 * controller test hands JSON to Use before it moves time with Run or scene frames. Poses are read
 * back from the object's transform and renderer. Clips must be registered before a controller that
 * names them is parsed, since parsing rejects an unknown clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/data/DataError.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/SpriteRenderer.h"
#include "platform/gfx/Texture.h"

namespace db {
namespace {

// Four frames on one texture: "t/f0".."t/f3".
struct Frames {
    // Four pixels of four bytes each make the 16 bytes. Sprite i covers the single pixel at x = i.
    Texture texture{glm::ivec2(4, 1), std::vector<std::uint8_t>(16, 255)};
    const Sprite* f[4];
    Frames() {
        for (int i = 0; i < 4; ++i)
            f[i] = &Sprites::Add("t/f" + std::to_string(i), &texture, {float(i), 0, 1, 1}, {0.5f, 0.5f}, 1.0f);
    }
};

// The length follows from the rate: four frames last 1 s at 4 fps, 0.5 s at 8 fps and 0.4 s at 10
// fps. The clip holds sprite pointers, so tests can compare by address with fr.f.
AnimationClip FrameClip(const std::string& name, const Frames& fr, float fps, bool loop) {
    AnimationClip c;
    c.name = name;
    c.frameRate = fps;
    c.loop = loop;
    c.frames = {fr.f[0], fr.f[1], fr.f[2], fr.f[3]};
    return c;
}

struct AnimatorFixture : ::testing::Test {
    // Declared before the scene and so destroyed after it: the texture outlives the renderers that
    // show its sprites.
    Frames frames;
    Scene scene;
    // Plain pointers to what the scene and the object hand out; SetUp fills them and nothing here
    // deletes them.
    GameObject* object = nullptr;
    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        Clips::Add(FrameClip("idle", frames, 4.0f, true)); // one second long
        Clips::Add(FrameClip("stroke", frames, 8.0f, false));
        AnimationClip rise;
        rise.name = "rise";
        // The empty path means the animated object itself. Rise moves y from 0 to 10 and fades
        // alpha from 1 to 0 over one second, so at 0.5 s it gives y = 5 and alpha = 0.5.
        rise.curves.push_back({"", ClipProperty::PositionY, Curve::Linear(0, 0, 1, 10)});
        rise.curves.push_back({"", ClipProperty::ColorA, Curve::Linear(0, 1, 1, 0)});
        // Without this the clip would wrap after one second, and the tests that hold it on its
        // last pose would read an early one.
        rise.loop = false;
        Clips::Add(rise);
        AnimationClip still;
        still.name = "still";
        // Gives a cross-fade a known y of 0 to start from. It has no alpha curve, unlike rise.
        still.curves.push_back({"", ClipProperty::PositionY, Curve::Constant(0)});
        Clips::Add(still);
        object = &scene.CreateObject("Swimmer");
        sprite = &object->AddComponent<SpriteRenderer>();
        animator = &object->AddComponent<Animator>();
    }

    // Entering the start state happens inside SetController: its first frame is on the renderer
    // before any Advance. A second call replaces the controller and starts again.
    void Use(const std::string& json) {
        animator->SetController(&AnimatorControllers::Add(AnimatorControllers::Parse("test", json, "test.json")));
    }
    // Steps like a frame loop, since transitions are tested as time advances. Adding 0.05
    // repeatedly can land just below the target; the 1e-4 margin keeps that rounding from adding
    // an extra step. A time that is no multiple of the step is rounded up to the next whole step.
    void Run(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) animator->Advance(step);
    }
};

// The controller shared by most fixture tests. Both Speed comparisons are strict, so exactly 3
// keeps whichever of Idle and Fast is current. A bool or trigger condition without a mode passes
// when the parameter is set. Stroke leaves by exit time alone, with no condition.
const char* kSwimmer = R"({
  "parameters": {"InAir": "bool", "Boost": "trigger", "Speed": {"type": "float", "default": 0}},
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Stroke", "clip": "stroke"},
             {"name": "Jump", "clip": "idle"}, {"name": "Fast", "clip": "idle", "speed": 2}],
  "transitions": [
    {"from": "Idle", "to": "Fast", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 3}]},
    {"from": "Fast", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "less", "threshold": 3}]},
    {"from": "Any", "to": "Stroke", "conditions": [{"parameter": "Boost"}]},
    {"from": "Stroke", "to": "Idle", "exitTime": 1},
    {"from": "Any", "to": "Jump", "conditions": [{"parameter": "InAir"}]},
    {"from": "Jump", "to": "Idle", "conditions": [{"parameter": "InAir", "mode": "ifNot"}]}
  ]})";

TEST_F(AnimatorFixture, StartsInTheDefaultStateAndShowsItsFrames) {
    Use(kSwimmer);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(sprite->GetSprite(), frames.f[0]);
    Run(0.5f); // 4 fps: frame 2 after half a second
    EXPECT_EQ(sprite->GetSprite(), frames.f[2]);
    // 1.1 s in all; the remainder after one loop is 0.1 s, and 0.1 * 4 = 0.4 falls in frame 0.
    Run(0.6f); // looped
    EXPECT_EQ(sprite->GetSprite(), frames.f[0]);
}

// The renderer appears between two advances, so an animator that looked for one only at its start
// would never show a frame on it.
TEST_F(AnimatorFixture, ASpriteRendererAddedAfterTheAnimatorStartedShowsItsFrames) {
    GameObject& late = scene.CreateObject("Late");
    Animator& a = late.AddComponent<Animator>();
    a.SetController(&AnimatorControllers::Add(AnimatorControllers::Parse("test", kSwimmer, "test.json")));
    a.Advance(0.3f); // no renderer to show frame 1 on
    SpriteRenderer& r = late.AddComponent<SpriteRenderer>();
    a.Advance(0.25f); // 4 fps: frame 2 at 0.55 s
    EXPECT_EQ(r.GetSprite(), frames.f[2]);
}

TEST_F(AnimatorFixture, ATriggerFiresOnceAndIsConsumed) {
    Use(kSwimmer);
    animator->SetTrigger("Boost");
    Run(0.05f);
    // The trigger waits for the next advance, and one step is enough to take the transition.
    EXPECT_TRUE(animator->IsInState("Stroke"));
    // A trigger reads back through GetBool. Left set, it would satisfy the Any transition to
    // Stroke again.
    EXPECT_FALSE(animator->GetBool("Boost"));
    // The stroke plays through (half a second at 8 fps) and returns by its exit time.
    Run(0.3f);
    // At most 0.35 s into a clip of 0.5 s, so the exit time is not reached; the next 0.3 s passes
    // it.
    EXPECT_TRUE(animator->IsInState("Stroke"));
    Run(0.3f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorFixture, ResetTriggerCancelsAPendingTrigger) {
    Use(kSwimmer);
    animator->SetTrigger("Boost");
    animator->ResetTrigger("Boost");
    Run(0.1f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorFixture, BoolAndFloatConditions) {
    Use(kSwimmer);
    struct Step { const char* param; float value; const char* state; };
    // Rows run in order on one animator, each starting where the last one ended. Speed 3 stays in
    // Fast because 3 < 3 is false, and a repeated InAir stays in Jump. The last row rests in Idle
    // because Speed is still 1, not above 3.
    const Step steps[] = {
        {"Speed", 2.0f, "Idle"}, {"Speed", 4.0f, "Fast"}, {"Speed", 3.0f, "Fast"},
        {"Speed", 1.0f, "Idle"}, {"InAir", 1.0f, "Jump"}, {"InAir", 1.0f, "Jump"}, {"InAir", 0.0f, "Idle"},
    };
    for (const Step& s : steps) {
        // Bools share the float column: anything but zero is true.
        if (std::string(s.param) == "InAir") animator->SetBool(s.param, s.value != 0.0f);
        else animator->SetFloat(s.param, s.value);
        Run(0.05f);
        EXPECT_EQ(animator->CurrentStateName(), s.state) << s.param << "=" << s.value;
    }
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
}

TEST_F(AnimatorFixture, AParameterSetByItsPlaceIsTheOneNamed) {
    Use(kSwimmer);
    const int speed = animator->ParameterIndex("Speed");
    animator->SetFloatAt(speed, 4.0f);
    Run(0.05f);
    EXPECT_TRUE(animator->IsInState("Fast"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 4.0f);
    EXPECT_EQ(animator->ParameterIndex("NoSuchThing"), -1);
    // The index of an unknown name can be passed straight on: a write at -1 changes nothing, so
    // Speed keeps its 4.
    animator->SetFloatAt(-1, 9.0f);
    animator->SetBoolAt(-1, true);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 4.0f);
    const int inAir = animator->ParameterIndex("InAir");
    animator->SetBoolAt(inAir, true);
    Run(0.05f);
    EXPECT_TRUE(animator->IsInState("Jump"));
    animator->SetBoolAt(inAir, false);
    // No Run in between: a parameter reads back its new value at once, while the state changes
    // only on an advance.
    EXPECT_FALSE(animator->GetBool("InAir"));
}

TEST_F(AnimatorFixture, AStateWhoseTransitionsFailedLeavesAsSoonAsAParameterLetsIt) {
    // Each step first rests in its state long enough for its transitions to have failed
    // frame after frame, then changes a parameter in one of the ways there are.
    Use(kSwimmer);
    const int speed = animator->ParameterIndex("Speed"), inAir = animator->ParameterIndex("InAir");
    struct Step { std::function<void()> change; const char* state; };
    // One row for each setter, by name and by index, for float and bool, plus the trigger. An
    // animator that remembered its failed transitions and missed one of these changes would stay
    // in the old state.
    const Step steps[] = {
        {[&] { animator->SetFloat("Speed", 4.0f); }, "Fast"},
        {[&] { animator->SetFloatAt(speed, 1.0f); }, "Idle"},
        {[&] { animator->SetBool("InAir", true); }, "Jump"},
        {[&] { animator->SetBoolAt(inAir, false); }, "Idle"},
        {[&] { animator->SetTrigger("Boost"); }, "Stroke"},
    };
    for (const Step& s : steps) {
        Run(0.6f);
        s.change();
        Run(0.05f);
        EXPECT_EQ(animator->CurrentStateName(), s.state);
    }
    // A new controller starts over: its first state's transition passes on its defaults.
    Run(0.6f);
    // The last row left Stroke current; 0.6 s outlasts its half-second clip, so the exit time has
    // brought it back.
    ASSERT_TRUE(animator->IsInState("Idle"));
    // Nothing sets Ready after this, so the transition has to pass on the declared default.
    Use(R"({"parameters": {"Ready": {"type": "bool", "default": true}},
            "states": [{"name": "Wait", "clip": "idle"}, {"name": "Go", "clip": "idle"}],
            "transitions": [{"from": "Wait", "to": "Go", "conditions": [{"parameter": "Ready"}]}]})");
    Run(0.05f);
    EXPECT_TRUE(animator->IsInState("Go"));
}

TEST_F(AnimatorFixture, SpeedScalesPlaybackAndUnknownParametersAreIgnored) {
    Use(kSwimmer);
    animator->speed = 0.5f;
    Run(0.5f);
    // Half speed turns 0.5 s into 0.25 s of clip time, and 0.25 * 4 = 1.
    EXPECT_EQ(sprite->GetSprite(), frames.f[1]);
    // Setting an undeclared name neither throws nor creates it, so it still reads false.
    animator->SetBool("NoSuchThing", true);
    EXPECT_FALSE(animator->GetBool("NoSuchThing"));
    animator->speed = 0.0f;
    Run(1.0f);
    EXPECT_EQ(sprite->GetSprite(), frames.f[1]);
}

TEST_F(AnimatorFixture, PlayJumpsAndCrossFadeBlendsCurves) {
    Use(R"({"states": [{"name": "Still", "clip": "still"}, {"name": "Rise", "clip": "rise"}],
            "parameters": {"Go": "trigger"},
            "transitions": [{"from": "Still", "to": "Rise", "conditions": [{"parameter": "Go"}], "duration": 0.5}]})");
    // Starts half-way through the one-second clip and writes the pose within the call, with no
    // advance needed.
    animator->Play("Rise", 0.5f);
    EXPECT_TRUE(animator->IsInState("Rise"));
    EXPECT_NEAR(object->GetTransform().LocalPosition().y, 5.0f, 1e-3f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-3f);
    animator->Play("Still");
    EXPECT_NEAR(object->GetTransform().LocalPosition().y, 0.0f, 1e-4f);
    // Fades from Still, which the Play above made current. The target's own time runs from the
    // start of the fade.
    animator->CrossFade("Rise", 0.5f);
    EXPECT_TRUE(animator->IsInTransition());
    Run(0.25f, 0.25f);
    // Half-way through the fade the rise (at 0.25 s: y = 2.5) weighs a half over y = 0.
    EXPECT_NEAR(object->GetTransform().LocalPosition().y, 1.25f, 1e-3f);
    // The fade ends at 0.5 s with rise also at 0.5 s, so y is the full 5 and does not restart from
    // 0.
    Run(0.25f, 0.25f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(object->GetTransform().LocalPosition().y, 5.0f, 1e-3f);
    Run(1.0f);
    EXPECT_NEAR(object->GetTransform().LocalPosition().y, 10.0f, 1e-3f); // clamped at the end
    EXPECT_GE(animator->NormalizedTime(), 1.0f);
}

TEST_F(AnimatorFixture, AClipHeldOnItsEndStillWritesItsPoseEachFrame) {
    Use(R"({"states": [{"name": "Rise", "clip": "rise"}]})");
    Run(1.5f);
    // Overwrites the pose from outside. An animator that skipped writing because its clip no
    // longer changes would leave y at 3 and alpha at 0.75.
    object->GetTransform().SetLocalPosition(glm::vec3(0.0f, 3.0f, 0.0f));
    sprite->color.a = 0.75f;
    Run(0.05f);
    // Exact comparison works because the clip is held on its end key and nothing is interpolated.
    EXPECT_EQ(object->GetTransform().LocalPosition().y, 10.0f);
    EXPECT_EQ(sprite->color.a, 0.0f);
}

// A fade without length has nothing to blend, so the state changes inside the call and no
// transition is left open.
TEST_F(AnimatorFixture, CrossFadeInZeroSecondsSwitchesAtOnce) {
    Use(kSwimmer);
    animator->CrossFade("Stroke", 0.0f);
    EXPECT_TRUE(animator->IsInState("Stroke"));
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorFixture, ADisabledAnimatorHoldsItsPose) {
    Use(kSwimmer);
    animator->SetEnabled(false);
    // Time comes from the scene here, not from Run, so this covers the update path that the
    // enabled flag controls.
    for (int i = 0; i < 30; ++i) scene.Frame(1.0f / 30.0f);
    EXPECT_EQ(sprite->GetSprite(), frames.f[0]);
    animator->SetEnabled(true);
    // Eight frames are 0.267 s, just past the 0.25 s at which frame 1 begins; seven would still
    // show frame 0.
    for (int i = 0; i < 8; ++i) scene.Frame(1.0f / 30.0f);
    EXPECT_NE(sprite->GetSprite(), frames.f[0]);
}

TEST_F(AnimatorFixture, BadControllersNameThePlace) {
    struct Case { const char* json; const char* where; };
    // Each row breaks one rule, and the path points at the offending value. The row with the
    // unknown target has an exit time so that only its target is wrong; the one after it has a
    // valid target but neither exit time nor conditions. A state without a clip is legal, which
    // keeps the other rows short.
    const Case cases[] = {
        {R"({"states": []})", "/states"},
        {R"({"states": [{"name": "A", "clip": "nope"}]})", "/states/0/clip"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "/defaultState"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})", "/transitions/0/to"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})", "/transitions/0"},
        {R"({"parameters": {"X": "int"}, "states": [{"name": "A"}]})", "/parameters/X"},
        {R"({"parameters": {"X": "float"}, "states": [{"name": "A"}],
             "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "X"}]}]})", "/transitions/0/conditions/0/mode"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "Y"}]}]})",
         "/transitions/0/conditions/0/parameter"},
        {R"({"states": [{"name": "A", "loop": true}]})", "/states/0/loop"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorControllers::Parse("bad", c.json, "bad.json");
            // Reached only when Parse accepts the bad text. An exception of another type leaves
            // the loop and fails the test.
            ADD_FAILURE() << c.json;
        } catch (const DataError& e) {
            EXPECT_EQ(e.Where(), c.where) << c.json;
            EXPECT_EQ(e.File(), "bad.json");
        }
    }
}

TEST(AnimationClipSampling, FramesAndCurvesByTime) {
    Frames frames;
    AnimationClip once = FrameClip("once", frames, 10.0f, false);
    AnimationClip looped = FrameClip("looped", frames, 10.0f, true);
    struct Case { float time; int onceFrame; int loopedFrame; };
    // At 0.4 s the one-shot clip holds frame 3 and the looped one is back at 0; 1.25 s leaves a
    // remainder of 0.05 s, again frame 0. A negative time reads the first frame in both and is not
    // wrapped, which would give frame 2 for -1.
    const Case cases[] = {{0.0f, 0, 0}, {0.1f, 1, 1}, {0.35f, 3, 3}, {0.4f, 3, 0}, {1.25f, 3, 0}, {-1.0f, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(once.FrameAt(c.time), frames.f[c.onceFrame]) << c.time;
        EXPECT_EQ(looped.FrameAt(c.time), frames.f[c.loopedFrame]) << c.time;
    }
    EXPECT_FLOAT_EQ(once.Length(), 0.4f);
}

TEST(AnimationClipSampling, ALoopingClipLongPastItsLengthReadsItsCurvesWhereTheRemainderFalls) {
    // Lengths that are not sums of powers of two, and times at, just off and far past
    // multiples of them, where a remainder worked out carelessly is off by a length or an ulp.
    for (float length : {0.7f, 1.3f, 2.0f / 3.0f}) {
        AnimationClip wave;
        wave.name = "wave";
        wave.curves.push_back({"", ClipProperty::PositionY, Curve::Linear(0, 0, length, 1)});
        ClipSample sample, expected;
        for (float time : {0.0f, length, 3.0f * length, std::nextafter(7.0f * length, 0.0f),
                           std::nextafter(7.0f * length, 100.0f), 12.345f, 999.99f, 86400.0f, 3.0e7f, 1.0e9f}) {
            wave.Evaluate(time, sample);
            // std::fmod gives the exact remainder, so the values are compared for equality, not
            // nearness. At 1e9 neighbouring floats are 64 apart, so taking away a rounded multiple
            // of the length would lose the remainder. At exactly one length the remainder is 0 and
            // the curve reads its start.
            expected.values = {wave.curves[0].curve.Evaluate(std::fmod(time, length))};
            EXPECT_EQ(sample.values, expected.values) << "length " << length << ", time " << time;
        }
    }
}

TEST(AnimationClipSampling, ASampleKeptAcrossReadingsReadsWhatAFreshOneReads) {
    // Readings in turn into one sample, as an animator makes them: the curves are read again
    // for another clip or another curve time, and only clips of one-key curves are timeless.
    Frames frames;
    AnimationClip rise, fall, still, bob, flip = FrameClip("flip", frames, 4.0f, true);
    rise.curves.push_back({"", ClipProperty::PositionY, Curve::Linear(0, 0, 1, 10)});
    fall.curves.push_back({"", ClipProperty::PositionY, Curve::Linear(0, 10, 1, 0)});
    // Not looping makes 2 s and 3 s both read the curve at its end.
    rise.loop = fall.loop = false;
    still.curves.push_back({"", ClipProperty::PositionY, Curve::Constant(2)});
    bob.curves.push_back({"", ClipProperty::PositionY, Curve::Linear(0, 0, 1, 4)});
    // One moving curve beside a constant one: the clip still depends on time, and it fills two
    // values where the others fill one.
    bob.curves.push_back({"", ClipProperty::ColorA, Curve::Constant(1)});
    struct Reading { const AnimationClip* clip; float time; };
    // The order matters. Rise at 3 s leaves 10 in the kept sample, and fall at 3 s must replace it
    // with 0 although the curve time is the same. Flip has no curves, so rise at 0.5 s must be
    // read again after it.
    const Reading readings[] = {
        {&rise, 0.5f}, {&rise, 2.0f}, {&rise, 3.0f}, // held on its end
        {&fall, 3.0f},                               // the same curve time in another clip
        {&fall, 0.25f}, {&still, 0.25f}, {&still, 0.75f}, {&bob, 0.25f}, {&bob, 0.75f},
        {&rise, 0.5f}, {&flip, 0.5f}, {&rise, 0.5f}, // frames alone in between
    };
    ClipSample kept;
    for (const Reading& r : readings) {
        ClipSample fresh;
        r.clip->Evaluate(r.time, fresh);
        r.clip->Evaluate(r.time, kept);
        EXPECT_EQ(kept.values, fresh.values) << (r.clip - &rise) << " at " << r.time;
        // Catches a frame left over from flip when a clip without frames is read next.
        EXPECT_EQ(kept.sprite, fresh.sprite) << (r.clip - &rise) << " at " << r.time;
    }
}

TEST(AnimationClipSampling, CurvesReachChildrenByPath) {
    Scene scene;
    GameObject& root = scene.CreateObject("Boss");
    GameObject& whirl = scene.CreateObject("Whirl", &root);
    AnimationClip spin;
    spin.name = "spin";
    spin.curves.push_back({"Whirl", ClipProperty::RotationZ, Curve::Linear(0, 0, 1, 90)});
    spin.curves.push_back({"Whirl", ClipProperty::ScaleX, Curve::Linear(0, 1, 1, 3)});
    // No child has this name: the curve is skipped without an error and must not land on the root,
    // whose scale stays 1.
    spin.curves.push_back({"Missing", ClipProperty::ScaleX, Curve::Linear(0, 1, 1, 3)});
    spin.Sample(root, 0.5f);
    EXPECT_NEAR(whirl.GetTransform().LocalEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(whirl.GetTransform().LocalScale().x, 2.0f, 1e-4f);
    EXPECT_EQ(root.GetTransform().LocalScale().x, 1.0f);
}

TEST(PlainAnimation, PlaysAClipByNameAndStopsAtItsEnd) {
    Scene scene;
    GameObject& logo = scene.CreateObject("Logo");
    logo.AddComponent<SpriteRenderer>();
    AnimationClip fade;
    fade.name = "LogoFade";
    fade.loop = false;
    fade.curves.push_back({"", ClipProperty::ColorA, Curve::Linear(0, 0, 2, 1)});
    const AnimationClip& clip = Clips::Add(fade);
    auto& anim = logo.AddComponent<Animation>();
    // Refers to the registered clip, not the local fade. The cast is needed because Add's result
    // is held as const here while the reference takes a mutable pointer.
    anim.clips.push_back(AssetRef<AnimationClip>(const_cast<AnimationClip*>(&clip)));
    EXPECT_FALSE(anim.IsPlaying());
    // Only clips in the component's own list can be played; another name returns false.
    EXPECT_FALSE(anim.Play("Other"));
    ASSERT_TRUE(anim.Play("LogoFade"));
    anim.Advance(1.0f);
    EXPECT_NEAR(logo.GetComponent<SpriteRenderer>()->color.a, 0.5f, 1e-4f);
    EXPECT_TRUE(anim.IsPlaying("LogoFade"));
    // 2.5 s in all on a two-second clip: alpha holds the end value and playing stops by itself.
    anim.Advance(1.5f);
    EXPECT_NEAR(logo.GetComponent<SpriteRenderer>()->color.a, 1.0f, 1e-4f);
    EXPECT_FALSE(anim.IsPlaying());
}

} // namespace
} // namespace db
