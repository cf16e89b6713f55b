#pragma once
// A clip: sprite frames at a frame rate and curves for properties of the object and its
// children (local position, rotation and scale, the sprite's colour and alpha), sampled at a
// time. Clips are assets of kind "clip": assets/animators/clips/<name>.json, or, for the
// many plain frame sequences, the animations of the art manifest ("zunn_swim"). Sampling
// writes only what the clip animates, so code stays free to move everything else.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Curve.h"

namespace db {

class AnimationClip;
class GameObject;
class Sprite;
class SpriteRenderer;

enum class ClipProperty {
    PositionX, PositionY, PositionZ, RotationZ, ScaleX, ScaleY, ScaleZ, ColorR, ColorG, ColorB, ColorA
};

struct ClipCurve {
    std::string path; // "" for the animated object, else a child path ("Whirl")
    ClipProperty property = ClipProperty::PositionX;
    Curve curve;
};

// What a clip says about one target at one time, before it is written; cross-fades blend
// two of these.
struct ClipSample {
    const Sprite* sprite = nullptr;
    std::vector<float> values; // one per curve of the clip
    // The clip and curve time `values` were read at, so that reading the same again (a clip
    // held on its end, curves of one key) skips the curves; `timeless`: every curve has at
    // most one key, so any time reads the same. nullptr: read nothing yet.
    const AnimationClip* readFrom = nullptr;
    float readAt = 0.0f;
    bool timeless = false;
};

class AnimationClip {
public:
    static constexpr const char* kAssetKind = "clip";

    std::string name;
    float frameRate = 12.0f;
    bool loop = true;
    std::vector<const Sprite*> frames;
    std::string spritePath; // the object whose sprite renderer shows the frames
    std::vector<ClipCurve> curves;

    // Seconds: the frames' length or the last key, whichever is longer.
    float Length() const;
    // The frame shown at a time, by the loop rule; nullptr without frames.
    const Sprite* FrameAt(float time) const;
    // Sets the sprite and the curve values of the clip at `time` on `root` and its children.
    void Sample(GameObject& root, float time) const;
    // Reads the curves at `time`; `Apply` writes a sample, blending `weight` of it over
    // what the object shows (1 writes it as it is). The curves are read again only when
    // `out` last held another clip or another curve time: a clip must not change while
    // samples of it are kept.
    void Evaluate(float time, ClipSample& out) const;
    // `rootSprite`, when given, is the root's sprite renderer, found by a caller that applies
    // samples to the same root every frame (components stay on their object for life).
    void Apply(GameObject& root, const ClipSample& sample, float weight, SpriteRenderer* rootSprite = nullptr) const;
    // Gives `sample` room for the curves and the sprite renderer the frames go to on
    // `root` room for the longest frame name, so that playing the clip takes no heap.
    void Reserve(GameObject& root, ClipSample& sample) const;

private:
    // The parts of Evaluate and Apply for curves, apart so that the many clips of frames
    // alone pay only for their frame.
    void ReadCurves(float time, ClipSample& out) const;
    void WriteCurves(GameObject& root, const ClipSample& sample, float weight, SpriteRenderer* rootSprite) const;
};

// The property's name in clip files: "localPosition.x", "localEulerAngles.z", "localScale.y",
// "color.r", "color.a" (also "alpha")...; false for an unknown name.
bool ParseClipProperty(std::string_view name, ClipProperty& out);

namespace Clips {
void RegisterAssetKind();
// The clip of that name (a clip file first, then the art manifest's animations); nullptr when
// neither has it. A malformed file is a DataError.
const AnimationClip* Find(std::string_view name);
const AnimationClip& Add(AnimationClip clip);
void Clear();
} // namespace Clips

} // namespace db
