#pragma once
// One of the game's point lights. It registers with the LightManager while enabled (a
// high-end-only light only on the high resolution setting); the manager packs the lights
// into the array that the sprite shaders light the water with.
#include "platform/core/Component.h"

namespace deepbreath {

class LightTest : public db::Component {
public:
    float range = 1.0f;
    float intensity = 1.0f;
    bool highEndOnly = false;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(db::FieldVisitor& v) override;
};

} // namespace deepbreath
