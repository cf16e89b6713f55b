#pragma once
// Frame-by-frame sprite animations on a sprite renderer, independent of the Animator state
// machines. Each animation is a list of sprites at its own frame rate, optionally with a
// sequence code (frame ranges, holds, chances, loops), a cue (the animation that follows,
// or a random interruption after some seconds) and frame triggers that send a message up
// the hierarchy. Playback runs as a timed routine of this component.
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/SpriteRenderer.h"

namespace deepbreath {

struct AnimationTrigger {
    std::string name;
    int frame = 0;
    void Fields(db::FieldVisitor& v);
};

struct Animation {
    std::string name;
    int fps = 12;
    std::vector<db::AssetRef<db::Sprite>> frames;
    std::string sequenceCode;
    std::string cue;
    std::vector<AnimationTrigger> triggers;
    void Fields(db::FieldVisitor& v);
};

class SpriteAnimator : public db::Component {
public:
    db::Ref<db::SpriteRenderer> spriteRenderer;
    std::vector<Animation> animations;
    bool loop = false;
    float speedMultiplier = 1.0f;
    std::string playAnimationOnStart;

    bool Playing() const { return playing; }
    const Animation* CurrentAnimation() const { return currentAnimation; }
    int CurrentFrame() const { return currentFrame; }

    void Play(const std::string& name, bool loop, int startFrame);
    void ForcePlay(const std::string& name, bool loop, int startFrame);
    void SlipPlay(const std::string& name, int wantFrame, const std::vector<std::string>& otherNames);
    bool IsPlaying(const std::string& name) const;
    const Animation* GetAnimation(const std::string& name) const;
    int GetFacing() const;
    void FlipTo(float dir);
    void FlipTo(const glm::vec3& position);
    void NextFrame(const Animation& animation);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(db::FieldVisitor& v) override;

private:
    db::Routine PlayAnimation(const Animation* animation);
    db::Routine CueAnimation(std::string animationName, float minTime, float maxTime);
    // One pass of the sequence code; false when an entry was malformed (logged).
    db::Routine RunSequence(const Animation* animation, bool* failed, bool* waited);
    void Show(const Animation& animation);
    // Advances one frame per whole delay on the clock, then shows the frame reached.
    void AdvanceAndShow(const Animation& animation);
    float FrameStep() const;

    bool playing = false;
    const Animation* currentAnimation = nullptr;
    int currentFrame = 0;
    float timer = 0.0f;
    float delay = 0.0f;
};

} // namespace deepbreath
