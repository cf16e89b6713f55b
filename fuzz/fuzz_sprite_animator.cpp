// Sequence codes and cues of the sprite animator: the first line is the code, the rest the
// cue. Playback must end or keep yielding; it may never hang a frame.
#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gfx/SpriteRenderer.h"
#include "render/SpriteAnimator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    db::LogCapture quiet;
    std::string_view text = fuzz::AsText(data, size);
    size_t newline = text.find('\n');
    deepbreath::Animation a;
    a.name = "fuzz";
    a.fps = 12;
    a.frames.resize(8);
    a.sequenceCode = std::string(text.substr(0, newline));
    if (newline != std::string_view::npos) a.cue = std::string(text.substr(newline + 1));
    a.triggers = {{"Step", 3}};
    deepbreath::Animation other = a;
    other.name = a.cue.empty() ? "other" : std::string(a.cue);
    other.cue.clear();
    db::Scene scene;
    db::GameObject& o = scene.CreateObject("Animated");
    o.AddComponent<db::SpriteRenderer>();
    auto& animator = o.AddComponent<deepbreath::SpriteAnimator>();
    animator.animations = {a, other};
    animator.ForcePlay("fuzz", (size & 1) != 0, 0);
    for (int i = 0; i < 40; ++i) scene.Frame(0.05f);
    return 0;
}
