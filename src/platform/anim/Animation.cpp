/*
 * Steps a clock through one clip at a time and has that clip write its pose onto the object. Both
 * Play overloads rewind and sample at zero at once, so the first pose shows without waiting for
 * the next Update.
 */
#include "platform/anim/Animation.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace db {

void Animation::Fields(FieldVisitor& v) {
    Field(v, "clip", clip);
    Field(v, "clips", clips);
    Field(v, "playAutomatically", playAutomatically);
    Field(v, "speed", speed);
}

void Animation::OnEnable() {
    if (playAutomatically && !playing) Play();
}

bool Animation::Play() {
    if (!clip) return false;
    playing = clip.Get();
    time = 0.0f;
    playing->Sample(GetGameObject(), 0.0f);
    return true;
}

bool Animation::Play(std::string_view clipName) {
    // The default clip wins over an entry of the same name in the list, and the first match there
    // wins over later ones.
    const AnimationClip* found = clip && clip->name == clipName ? clip.Get() : nullptr;
    for (const auto& c : clips)
        if (!found && c && c->name == clipName) found = c.Get();
    if (!found) return false;
    playing = found;
    time = 0.0f;
    playing->Sample(GetGameObject(), 0.0f);
    return true;
}

void Animation::Stop() { playing = nullptr; }

bool Animation::IsPlaying(std::string_view clipName) const { return playing && playing->name == clipName; }

void Animation::Advance(float dt) {
    if (!playing) return;
    time += dt * speed;
    playing->Sample(GetGameObject(), time);
    // Checked after sampling, so the end pose is written before the clip is dropped.
    if (!playing->loop && time >= playing->Length()) playing = nullptr;
}

void Animation::Update() { Advance(GetScene().GetTime().DeltaTime()); }

} // namespace db
