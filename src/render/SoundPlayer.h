#pragma once
// Loads the game's sound bank "Main" when the scene is created.
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"

namespace deepbreath {

class SoundPlayer : public db::Component {
public:
    void Awake() override { db::Audio::LoadBank("Main"); }
};

} // namespace deepbreath
