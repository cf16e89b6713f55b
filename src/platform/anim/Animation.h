#pragma once
// Plays plain clips on its object without a state machine (the logo, the boss's death):
// Play() starts the default clip, Play(name) one of `clips` by name; a non-looping clip
// stops on its last pose. playAutomatically starts the default clip when enabled.
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"

namespace db {

class Animation : public Component {
public:
    AssetRef<AnimationClip> clip;
    std::vector<AssetRef<AnimationClip>> clips;
    bool playAutomatically = true;
    float speed = 1.0f;

    // False when there is no such clip.
    bool Play();
    bool Play(std::string_view clipName);
    void Stop();
    bool IsPlaying() const { return playing != nullptr; }
    bool IsPlaying(std::string_view clipName) const;
    float Time() const { return time; }

    void Advance(float dt);

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

private:
    const AnimationClip* playing = nullptr;
    float time = 0.0f;
};

} // namespace db
