/*
 * Reads clips from JSON, keeps them by name, and writes their sprite frames and curve values onto
 * an object and its children. Playback has two steps: Evaluate fills a ClipSample for a time, and
 * Apply writes that sample, blended by a weight; Sample does both at full weight. Clips::Find
 * looks in the library first, then for a clip file, then in the manifest, and stores what it
 * parses. Pointers to stored clips hold until Clear, even when Add replaces a clip's contents.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/data/AssetPaths.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/gfx/Sprite.h"
#include "platform/gfx/SpriteRenderer.h"

namespace db {

namespace {
// One row of the table that ParseClipProperty searches; two names may share a property, as
// "color.a" and "alpha" do.
struct PropertyName {
    const char* name;
    ClipProperty property;
};
constexpr PropertyName kProperties[] = {
    {"localPosition.x", ClipProperty::PositionX}, {"localPosition.y", ClipProperty::PositionY},
    {"localPosition.z", ClipProperty::PositionZ}, {"localEulerAngles.z", ClipProperty::RotationZ},
    {"localScale.x", ClipProperty::ScaleX},       {"localScale.y", ClipProperty::ScaleY},
    {"localScale.z", ClipProperty::ScaleZ},       {"color.r", ClipProperty::ColorR},
    {"color.g", ClipProperty::ColorG},            {"color.b", ClipProperty::ColorB},
    {"color.a", ClipProperty::ColorA},            {"alpha", ClipProperty::ColorA},
};

// An empty path means the root itself. The result can be nullptr for a child path, so callers test
// it before use.
GameObject* Target(GameObject& root, const std::string& path) {
    return path.empty() ? &root : root.FindChild(path);
}

// Tells WriteCurves when a sprite renderer is needed, which spares the component lookup for
// position, rotation and scale curves.
bool IsColor(ClipProperty p) {
    return p == ClipProperty::ColorR || p == ClipProperty::ColorG || p == ClipProperty::ColorB || p == ClipProperty::ColorA;
}

// `r`: the object's sprite renderer where the property is a colour's.
float Read(GameObject& o, ClipProperty p, SpriteRenderer* r) {
    Transform& t = o.GetTransform();
    switch (p) {
    case ClipProperty::PositionX: return t.LocalPosition().x;
    case ClipProperty::PositionY: return t.LocalPosition().y;
    case ClipProperty::PositionZ: return t.LocalPosition().z;
    case ClipProperty::RotationZ: return t.LocalEulerAngles().z;
    case ClipProperty::ScaleX: return t.LocalScale().x;
    case ClipProperty::ScaleY: return t.LocalScale().y;
    case ClipProperty::ScaleZ: return t.LocalScale().z;
    // Without a renderer a colour reads as 0; Write then drops the blended value, so the 0 shows
    // nowhere.
    case ClipProperty::ColorR: return r ? r->color.r : 0.0f;
    case ClipProperty::ColorG: return r ? r->color.g : 0.0f;
    case ClipProperty::ColorB: return r ? r->color.b : 0.0f;
    case ClipProperty::ColorA: return r ? r->color.a : 0.0f;
    }
    return 0.0f;
}

// The setters take whole vectors, so the other components are read first and put back unchanged.
// That keeps a curve for one axis from disturbing the axes that code or other curves move.
void Write(GameObject& o, ClipProperty p, float v, SpriteRenderer* r) {
    Transform& t = o.GetTransform();
    glm::vec3 pos = t.LocalPosition(), scale = t.LocalScale();
    switch (p) {
    case ClipProperty::PositionX: pos.x = v; t.SetLocalPosition(pos); break;
    case ClipProperty::PositionY: pos.y = v; t.SetLocalPosition(pos); break;
    case ClipProperty::PositionZ: pos.z = v; t.SetLocalPosition(pos); break;
    case ClipProperty::RotationZ: {
        glm::vec3 e = t.LocalEulerAngles();
        t.SetLocalEulerAngles({e.x, e.y, v});
        break;
    }
    case ClipProperty::ScaleX: scale.x = v; t.SetLocalScale(scale); break;
    case ClipProperty::ScaleY: scale.y = v; t.SetLocalScale(scale); break;
    case ClipProperty::ScaleZ: scale.z = v; t.SetLocalScale(scale); break;
    case ClipProperty::ColorR: if (r) r->color.r = v; break;
    case ClipProperty::ColorG: if (r) r->color.g = v; break;
    case ClipProperty::ColorB: if (r) r->color.b = v; break;
    case ClipProperty::ColorA: if (r) r->color.a = v; break;
    }
}
// std::fmod(time, length) for a time of zero or more, without libm's general remainder
// (a tenth of a sampling's cost, as an animator's clock runs on past its clip's length). The
// remainder is exact whichever way it is found, so this gives the same value: in double,
// n * length (under 2^28 lengths) and the difference are exact, and one step fixes the
// quotient's rounding.
float LoopTime(float time, float length) {
    // The usual case for a clip still in its first pass: no division at all.
    if (time < length) return time;
    const double t = time, l = length;
    // For time 2.5 and length 1, n is 2 and r becomes 0.5.
    const double n = std::floor(t / l);
    // Written as a negated test so that a NaN quotient also takes the fmod path, along with
    // infinite and very large ones.
    if (!(n < 0x1p28)) return std::fmod(time, length);
    double r = t - n * l;
    // A quotient rounded up to the next whole number makes n one too large and r negative; adding
    // one length brings r back into range. The other branch handles the opposite case.
    if (r < 0.0) r += l;
    else if (r >= l) r -= l;
    return float(r);
}
} // namespace

// For an unknown name `out` keeps its old value, so callers must test the result before using it.
bool ParseClipProperty(std::string_view name, ClipProperty& out) {
    for (const PropertyName& p : kProperties)
        if (name == p.name) {
            out = p.property;
            return true;
        }
    return false;
}

float AnimationClip::Length() const {
    // Twelve frames at 12 per second last 1 second; with a curve whose last key is at 1.5 the clip
    // lasts 1.5. A frame rate of zero or less gives the frames no length and avoids the division.
    float frameLength = frameRate > 0.0f ? float(frames.size()) / frameRate : 0.0f;
    float curveLength = 0.0f;
    for (const ClipCurve& c : curves) curveLength = std::max(curveLength, c.curve.LastKeyTime());
    return std::max(frameLength, curveLength);
}

const Sprite* AnimationClip::FrameAt(float time) const {
    if (frames.empty()) return nullptr;
    int n = int(frames.size());
    // The small addition lifts a product that rounding left just under a whole number: 2.99995
    // becomes 3.00005 and shows frame 3, not 2. Times below zero show the first frame.
    int i = frameRate > 0.0f ? int(std::floor(std::max(time, 0.0f) * frameRate + 1e-4f)) : 0;
    // With four frames, index 5 shows frame 1 when looping and frame 3 when not. The wrap goes by
    // the frame count and not by Length, so frames repeat within a longer curve.
    i = loop ? i % n : std::min(i, n - 1);
    return frames[std::size_t(i)];
}

void AnimationClip::Evaluate(float time, ClipSample& out) const {
    // The frame is picked on every call, even when the curves below are skipped, because
    // `timeless` speaks for the curves alone.
    out.sprite = FrameAt(time);
    // Most clips are frames alone, timeless from their first reading on.
    if (out.readFrom != this || !out.timeless) ReadCurves(time, out);
}

void AnimationClip::ReadCurves(float time, ClipSample& out) const {
    const bool same = out.readFrom == this;
    float t = 0.0f;
    if (!curves.empty()) {
        float length = Length();
        // A looping clip wraps its time. Any other is held at its length, so all later times give
        // the same t and the check below ends the work early.
        t = loop && length > 0.0f ? LoopTime(std::max(time, 0.0f), length) : std::min(time, length);
        if (same && SameBits(t, out.readAt)) return;
    }
    // Without curves this leaves `values` empty and `timeless` true, so Evaluate does not come
    // back here while `out` stays with this clip.
    out.values.resize(curves.size());
    out.timeless = true;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        out.values[i] = curves[i].curve.Evaluate(t);
        // A single key gives one value at any time; one curve with two or more keys is enough to
        // make the whole sample depend on time.
        out.timeless = out.timeless && curves[i].curve.keys.size() <= 1;
    }
    // Noted after the values are filled, since the next call trusts this pair to decide whether
    // they can be kept.
    out.readFrom = this;
    out.readAt = t;
}

void AnimationClip::Apply(GameObject& root, const ClipSample& sample, float weight, SpriteRenderer* rootSprite) const {
    // Sprites cannot be mixed, so the frame switches once the weight reaches one half. A null
    // sprite leaves the one on show in place.
    if (sample.sprite && weight >= 0.5f) {
        // The caller's renderer belongs to the root, so it serves when the frames go there.
        // Otherwise the child and its renderer are looked up on each call, and if either is
        // missing the frame is skipped.
        if (rootSprite && spritePath.empty())
            rootSprite->SetSprite(sample.sprite);
        else if (GameObject* o = Target(root, spritePath))
            if (auto* r = o->GetComponent<SpriteRenderer>()) r->SetSprite(sample.sprite);
    }
    if (!curves.empty()) WriteCurves(root, sample, weight, rootSprite);
}

void AnimationClip::WriteCurves(GameObject& root, const ClipSample& sample, float weight, SpriteRenderer* rootSprite) const {
    // Value i belongs to curve i. The second bound keeps a sample with fewer values than the clip
    // has curves from being read past its end.
    for (std::size_t i = 0; i < curves.size() && i < sample.values.size(); ++i) {
        const ClipCurve& curve = curves[i];
        GameObject* o = Target(root, curve.path);
        // A curve whose child is not found is passed over and the rest still apply.
        if (!o) continue;
        SpriteRenderer* r = nullptr;
        if (IsColor(curve.property)) r = rootSprite && curve.path.empty() ? rootSprite : o->GetComponent<SpriteRenderer>();
        float v = sample.values[i];
        // Blends from what the object holds now: 2 on the object, 6 in the clip and weight 0.25
        // give 3. Whatever is to lie underneath must therefore be written first. At full weight
        // the old value is not read.
        if (weight < 1.0f) v = glm::mix(Read(*o, curve.property, r), v, glm::clamp(weight, 0.0f, 1.0f));
        Write(*o, curve.property, v, r);
    }
}

void AnimationClip::Reserve(GameObject& root, ClipSample& sample) const {
    // Reserving does not shrink a vector, so one sample can be prepared for many clips in turn and
    // ends up with room for the largest.
    sample.values.reserve(curves.size());
    if (frames.empty()) return;
    GameObject* o = Target(root, spritePath);
    SpriteRenderer* r = o ? o->GetComponent<SpriteRenderer>() : nullptr;
    if (!r) return;
    std::size_t longest = 0;
    // Null frames are allowed here and skipped, as a clip built in code may hold them.
    for (const Sprite* frame : frames)
        if (frame) longest = std::max(longest, frame->Name().size());
    r->ReserveSpriteName(longest);
}

void AnimationClip::Sample(GameObject& root, float time) const {
    // Scratch kept between calls so that playback does not allocate.
    static thread_local ClipSample sample;
    // Any clip may come here, one made anew where another was: nothing read before counts.
    sample.readFrom = nullptr;
    Evaluate(time, sample);
    Apply(root, sample, 1.0f);
}

namespace {
// Built on first use. The transparent comparator lets Find search by string_view without making a
// string, and each clip sits in its own allocation, so its address holds while others are added.
std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>>& Library() {
    static std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>> library;
    return library;
}

// Throws instead of returning nullptr, so a clip read from JSON has no null frames.
const Sprite* NamedSprite(const Json& j, const std::string& file, const std::string& where) {
    if (!j.is_string()) throw DataError(file, where, "a sprite name");
    const Sprite* s = Sprites::Find(j.get<std::string>());
    if (!s) throw DataError(file, where, "a sprite of the art (no sprite \"" + j.get<std::string>() + "\")");
    return s;
}

// { "frameRate": 12, "loop": true, "frames": ["player/zunn_swim_00", ...], "spritePath": "",
//   "curves": [ { "path": "", "property": "localPosition.y", "keys": [[0, 0], [1, 2, 0, 0]],
//                 "preWrap": "Clamp", "postWrap": "Clamp" } ] }
AnimationClip ReadClip(const std::string& name, const Json& root, const std::string& file, const std::string& at) {
    if (!root.is_object()) throw DataError(file, at, "a clip object");
    // Keys that are absent leave the defaults of AnimationClip: 12 frames per second, looping,
    // frames shown on the root.
    AnimationClip clip;
    clip.name = name;
    for (const auto& [key, value] : root.items()) {
        // The place reported in errors, grown step by step: a bad third frame of a clip file is
        // reported at "/frames/2".
        std::string where = at + "/" + PointerToken(key);
        if (key == "frameRate" || key == "fps") {
            // Zero is refused too, so clips from files have a usable frame rate; the checks in
            // Length and FrameAt matter for clips made in code.
            if (!value.is_number() || value.get<float>() <= 0.0f) throw DataError(file, where, "a positive number");
            clip.frameRate = value.get<float>();
        } else if (key == "loop") {
            if (!value.is_boolean()) throw DataError(file, where, "true or false");
            clip.loop = value.get<bool>();
        } else if (key == "frames") {
            if (!value.is_array()) throw DataError(file, where, "an array of sprite names");
            for (std::size_t i = 0; i < value.size(); ++i)
                clip.frames.push_back(NamedSprite(value[i], file, where + "/" + std::to_string(i)));
        } else if (key == "spritePath") {
            if (!value.is_string()) throw DataError(file, where, "a child path");
            clip.spritePath = value.get<std::string>();
        } else if (key == "curves") {
            if (!value.is_array()) throw DataError(file, where, "an array of curves");
            for (std::size_t i = 0; i < value.size(); ++i) {
                const Json& c = value[i];
                std::string cw = where + "/" + std::to_string(i);
                if (!c.is_object() || !c.contains("property") || !c["property"].is_string())
                    throw DataError(file, cw + "/property", "a property name");
                ClipCurve curve;
                if (!ParseClipProperty(c["property"].get<std::string>(), curve.property))
                    throw DataError(file, cw + "/property",
                                    "localPosition.x/y/z, localEulerAngles.z, localScale.x/y/z, color.r/g/b/a or alpha");
                if (c.contains("path")) {
                    if (!c["path"].is_string()) throw DataError(file, cw + "/path", "a child path");
                    curve.path = c["path"].get<std::string>();
                }
                // An empty key list is an error, so each curve that gets through has at least one
                // key.
                if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
                    throw DataError(file, cw + "/keys", "an array of [time, value, inTangent, outTangent] keys");
                std::vector<CurveKey> keys;
                for (std::size_t k = 0; k < c["keys"].size(); ++k) {
                    const Json& key = c["keys"][k];
                    if (!key.is_array() || key.size() < 2 || key.size() > 4)
                        throw DataError(file, cw + "/keys/" + std::to_string(k), "[time, value] or [time, value, in, out]");
                    for (std::size_t n = 0; n < key.size(); ++n)
                        if (!key[n].is_number())
                            throw DataError(file, cw + "/keys/" + std::to_string(k) + "/" + std::to_string(n), "a number");
                    CurveKey ck;
                    ck.time = key[0].get<float>();
                    ck.value = key[1].get<float>();
                    // Tangents are optional one by one: [1, 2, 0.5] sets the in tangent and leaves
                    // the out tangent at CurveKey's default.
                    if (key.size() > 2) ck.inTangent = key[2].get<float>();
                    if (key.size() > 3) ck.outTangent = key[3].get<float>();
                    // Equal times are accepted, so keys at 0, 1, 1, 2 pass; going back in time is
                    // an error.
                    if (!keys.empty() && ck.time < keys.back().time)
                        throw DataError(file, cw + "/keys/" + std::to_string(k), "keys in time order");
                    keys.push_back(ck);
                }
                curve.curve = Curve(std::move(keys));
                clip.curves.push_back(std::move(curve));
            }
        } else if (key == "cue" || key == "note") {
            // The art manifest's cue names the animation that follows; animators say that
            // with transitions, so clips keep nothing of it.
        } else {
            // An unknown key is an error, so that a misspelt one does not silently leave a default
            // in force.
            throw DataError(file, where, "no such key (frameRate, loop, frames, spritePath, curves)");
        }
    }
    return clip;
}

// The parsed manifest stays in a static, so the pointer returned outlives the call. Without a file
// or an "animations" entry the result is nullptr.
const Json* ManifestAnimations() {
    static Json manifest;
    static bool read = false;
    if (!read) {
        // Set before the file is looked for, so the disk is tried once, whether or not the
        // manifest exists.
        read = true;
        std::string file = AssetPaths::Resolve("art/manifest.json");
        if (std::filesystem::exists(file)) manifest = ReadJsonFile(file);
    }
    if (!manifest.is_object() || !manifest.contains("animations")) return nullptr;
    return &manifest["animations"];
}
} // namespace

// Lets clip references resolve by name through Find. The cast is there because the loader's void*
// result cannot carry const.
void Clips::RegisterAssetKind() {
    Assets::RegisterKind(AnimationClip::kAssetKind,
                         [](std::string_view name) -> void* { return const_cast<AnimationClip*>(Find(name)); });
}

const AnimationClip* Clips::Find(std::string_view name) {
    auto& lib = Library();
    // Comes before any disk access, so a clip given to Add takes the place of a file or manifest
    // entry of the same name.
    if (auto it = lib.find(name); it != lib.end()) return it->second.get();
    // The name becomes part of a file path below, so names that are not plain stop here.
    if (!AssetPaths::IsPlainName(name))
        return nullptr;
    std::string key(name);
    std::string file = AssetPaths::Resolve("animators/clips/" + key + ".json");
    if (std::filesystem::exists(file)) {
        // A DataError leaves before the clip is stored, so the library holds no half-read clip.
        AnimationClip clip = ReadClip(key, ReadJsonFile(file), file, "");
        return lib.emplace(key, std::make_unique<AnimationClip>(std::move(clip))).first->second.get();
    }
    const Json* animations = ManifestAnimations();
    // A miss is not remembered: asking again for an unknown name checks for the file again.
    if (!animations || !animations->contains(key)) return nullptr;
    AnimationClip clip = ReadClip(key, (*animations)[key], AssetPaths::Resolve("art/manifest.json"),
                                  "/animations/" + PointerToken(key));
    return lib.emplace(key, std::make_unique<AnimationClip>(std::move(clip))).first->second.get();
}

const AnimationClip& Clips::Add(AnimationClip clip) {
    // Indexing copies the name as the key before the clip is moved from.
    auto& slot = Library()[clip.name];
    // An existing clip is overwritten in place, so pointers handed out earlier stay valid and see
    // the new contents.
    if (slot)
        *slot = std::move(clip);
    else
        slot = std::make_unique<AnimationClip>(std::move(clip));
    return *slot;
}

// Destroys the clips, so pointers got from Find or Add must not be used afterwards.
void Clips::Clear() { Library().clear(); }

} // namespace db
