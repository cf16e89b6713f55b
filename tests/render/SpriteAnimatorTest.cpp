/*
 * Plays made-up clips on a SpriteAnimator in a headless scene and checks the frame shown, the
 * messages sent and the warnings and errors logged. Make builds the animated object and sets the
 * fixture's pointers, so a test calls it before it uses animator or log. After that the test
 * starts a clip by name and steps the scene with chosen frame times. Time given to one step may be
 * acted on only in the next, which is why some tests add a step of zero length before reading the
 * frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/gfx/SpriteRenderer.h"
#include "render/SpriteAnimator.h"
#include "RenderTestScene.h"

namespace deepbreath {
namespace {

// Records the messages that reach it, to see the frame triggers.
struct MessageLog : db::Component {
    std::vector<std::string> received;
    void ReceiveMessage(std::string_view m) override { received.emplace_back(m); }
};

// The frames are default-made entries, since the tests look at indices and timing and never at
// sprites. At fps 10 each one lasts 0.1 s.
Animation MakeAnimation(const std::string& name, int fps, int frames) {
    Animation a;
    a.name = name;
    a.fps = fps;
    a.frames.resize(static_cast<size_t>(frames));
    return a;
}

struct AnimatorFixture : ::testing::Test {
    test::RenderScene world;
    db::GameObject* object = nullptr;
    SpriteAnimator* animator = nullptr;
    MessageLog* log = nullptr;

    // May be called more than once in a test: the pointers then move to the new object, while the
    // earlier ones stay in the scene and are still stepped.
    void Make(std::vector<Animation> animations) {
        object = &world.scene.CreateObject("Animated");
        log = &object->AddComponent<MessageLog>();
        object->AddComponent<db::SpriteRenderer>();
        animator = &object->AddComponent<SpriteAnimator>();
        animator->animations = std::move(animations);
        world.Frames(1, 0.0f); // a still first frame, so playback starts with an empty clock
    }
};

// After an advance the rest must stay on the clock. It reads 0.25, 0.05, 0.09 and 0.11 in turn; if
// the 0.05 were dropped it would end at 0.06 and the last check would still see frame 2.
TEST_F(AnimatorFixture, LongFrameAdvancesSeveralFramesAndKeepsTheRest) {
    Make({MakeAnimation("swim", 10, 8)});
    animator->ForcePlay("swim", true, 0);
    world.Frames(1, 0.25f); // a waiting step puts 0.25 s on the clock
    world.Frames(1, 0.0f);  // 0.25 >= 0.1 twice: two frames, 0.05 s left
    EXPECT_EQ(animator->CurrentFrame(), 2);
    world.Frames(1, 0.04f); // 0.05 + 0.04 is still short of a frame
    world.Frames(1, 0.0f);
    EXPECT_EQ(animator->CurrentFrame(), 2);
    world.Frames(1, 0.02f); // + 0.02 passes 0.1
    world.Frames(1, 0.0f);
    EXPECT_EQ(animator->CurrentFrame(), 3);
}

TEST_F(AnimatorFixture, PlayOfTheCurrentAnimationChangesNothingButForcePlayRestarts) {
    Make({MakeAnimation("swim", 10, 8)});
    animator->Play("swim", true, 3);
    world.Frames(10, 0.1f);
    int frame = animator->CurrentFrame();
    // Asks for other values than the running ones, so a restart would show in the loop flag.
    animator->Play("swim", false, 0);
    EXPECT_EQ(animator->CurrentFrame(), frame);
    EXPECT_TRUE(animator->loop);
    animator->ForcePlay("swim", false, 1);
    EXPECT_EQ(animator->CurrentFrame(), 1);
    EXPECT_FALSE(animator->loop);
}

TEST_F(AnimatorFixture, UnknownNamesWarnWithTheirOwnWording) {
    Make({MakeAnimation("swim", 10, 8)});
    db::LogCapture capture;
    animator->Play("fly", true, 0);
    animator->ForcePlay("fly", true, 0);
    EXPECT_TRUE(capture.Contains(db::LogLevel::Warning, "could not find animation: fly"));
    EXPECT_TRUE(capture.Contains(db::LogLevel::Warning, "Could not find animation: fly"));
    EXPECT_FALSE(animator->Playing());
}

TEST_F(AnimatorFixture, TriggersFireBeforeTheWrapAndNeverOnFrameZero) {
    Animation a = MakeAnimation("pulse", 10, 4);
    // Frame 3 is the last of four, and 4 equals the frame count, a place reached only as the clip
    // wraps. The trigger on 0 is there to stay silent, at the start and after each wrap.
    a.triggers = {{"Last", 3}, {"Wrap", 4}, {"Zero", 0}};
    Make({a});
    animator->ForcePlay("pulse", true, 0);
    world.Frames(18, 0.1f); // two full turns of four frames and more
    auto count = [&](const char* name) { return std::count(log->received.begin(), log->received.end(), name); };
    EXPECT_GE(count("Last"), 2);
    EXPECT_EQ(count("Last"), count("Wrap"));
    EXPECT_EQ(count("Zero"), 0);
}

TEST_F(AnimatorFixture, NonLoopingAnimationCompletesAndPlaysItsCue) {
    Animation stroke = MakeAnimation("stroke", 10, 3);
    stroke.cue = " swim ";
    Make({stroke, MakeAnimation("swim", 10, 5)});
    animator->ForcePlay("stroke", false, 0);
    world.Frames(4, 0.1f);
    EXPECT_TRUE(animator->IsPlaying("swim"));
    world.Frames(10, 0.1f); // the cue inherits "no loop": swim completes too
    EXPECT_FALSE(animator->Playing());
}

TEST_F(AnimatorFixture, TimedCueForcesLoopAndInterruptsLater) {
    Animation idle = MakeAnimation("idle", 10, 3);
    // Equal bounds leave no spread, so the delay is 0.5 s exactly. Three frames at 10 fps last
    // only 0.3 s, so without the forced loop idle would be over before its interruption.
    idle.cue = "0.5-0.5:blink";
    Make({idle, MakeAnimation("blink", 10, 3)});
    animator->Play("idle", false, 0);
    EXPECT_TRUE(animator->loop);
    world.Frames(3, 0.1f);
    EXPECT_TRUE(animator->IsPlaying("idle"));
    world.Frames(3, 0.1f); // the interruption comes at 0.5 s
    EXPECT_TRUE(animator->IsPlaying("blink"));
}

TEST_F(AnimatorFixture, SequenceSkipsReservedEntriesAndPlaysRanges) {
    Animation a = MakeAnimation("seq", 10, 10);
    a.sequenceCode = "fps:12, 0-3, 7:forever";
    Make({a});
    animator->ForcePlay("seq", false, 0);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        world.Frames(1, 0.1f);
        seen.push_back(animator->CurrentFrame());
    }
    // 0-3 advances frame by frame (3 ends the entry at once), then 7 plays on for ever.
    std::vector<int> expected = {0, 1, 2, 7, 8, 9};
    EXPECT_EQ(seen, expected);
}

TEST_F(AnimatorFixture, SingleFrameEntryEndsAtOnceAndHoldsCycleForTheirTime) {
    Animation a = MakeAnimation("seq", 10, 12);
    a.sequenceCode = "5, 8-9:0.35";
    Make({a});
    animator->ForcePlay("seq", false, 0);
    EXPECT_EQ(animator->CurrentFrame(), 8); // "5" ended at once, the hold began at 8
    // 0.8 s is well past the 0.35 s hold. Any frame the sequence names is accepted here; one
    // outside it, such as 6, is not.
    world.Frames(8, 0.1f);
    int f = animator->CurrentFrame();
    EXPECT_TRUE(f == 5 || f == 8 || f == 9);
}

TEST_F(AnimatorFixture, MalformedEntriesEndPlaybackWithAnError) {
    const char* cases[] = {"0-x", "3:abc", "1-2(0,5)", "2(zero)"};
    for (const char* code : cases) {
        Animation a = MakeAnimation("bad", 10, 5);
        a.sequenceCode = code;
        Make({a});
        // Made anew for each code, so the count covers that code alone. Exactly one error over
        // three steps, with looping asked for, means that the bad entry stops playback instead of
        // being read again.
        db::LogCapture capture;
        animator->ForcePlay("bad", true, 0);
        world.Frames(3, 0.1f);
        EXPECT_EQ(capture.Count(db::LogLevel::Error), 1) << code;
    }
}

TEST_F(AnimatorFixture, SequenceThatNeverWaitsDoesNotHangTheFrame) {
    Animation a = MakeAnimation("spin", 10, 5);
    // No entry here takes up time, so a looping pass would start over without end inside a single
    // step.
    a.sequenceCode = "fps:1, 2, 3(0)";
    Make({a});
    animator->ForcePlay("spin", true, 0);
    world.Frames(5, 0.1f); // returns: the pass waits a frame when no entry did
    EXPECT_TRUE(animator->Playing());
}

TEST_F(AnimatorFixture, AnimationsThatCueThemselvesWithoutWaitingStepOnceAFrame) {
    Animation sequence = MakeAnimation("seq", 10, 8);
    sequence.sequenceCode = "7";
    sequence.cue = "seq";
    Animation still = MakeAnimation("still", 10, 1);
    still.cue = "still";
    Make({sequence, still});
    for (const char* name : {"seq", "still"}) {
        animator->ForcePlay(name, false, 0); // used to recurse until the stack ran out
        world.Frames(5, 0.1f);
        EXPECT_TRUE(animator->IsPlaying(name)) << name;
    }
}

TEST_F(AnimatorFixture, SlipPlayKeepsTheFrameOnlyFromRelatedAnimations) {
    Make({MakeAnimation("left", 10, 10), MakeAnimation("right", 10, 10), MakeAnimation("other", 10, 10)});
    animator->ForcePlay("left", true, 6);
    // The running clip is in the list of related ones, so frame 6 carries over and the given start
    // frame 2 goes unused. Below, "other" is not in the list and the start frame counts.
    animator->SlipPlay("right", 2, {"left"});
    EXPECT_TRUE(animator->IsPlaying("right"));
    EXPECT_EQ(animator->CurrentFrame(), 6);
    animator->ForcePlay("other", true, 6);
    animator->SlipPlay("left", 2, {"right"});
    EXPECT_EQ(animator->CurrentFrame(), 2);
}

TEST_F(AnimatorFixture, FacingFollowsTheRendererScale) {
    Make({MakeAnimation("swim", 10, 2)});
    EXPECT_EQ(animator->GetFacing(), 1);
    // Only the sign counts: -0.5 gives -1, and the vector's x of 3 gives 1.
    animator->FlipTo(-0.5f);
    EXPECT_EQ(animator->GetFacing(), -1);
    animator->FlipTo(glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(animator->GetFacing(), 1);
}

} // namespace
} // namespace deepbreath
