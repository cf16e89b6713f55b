#pragma once
// Marks where a tracked object has left the view: an arrow sprite with a particle trail on
// the screen edge, half a unit inside, pointing at the object. It starts as a child of the
// object it tracks and detaches itself before the first frame. Hidden while the target is
// on screen and once the game is completed; the sprite shows only under keyboard or
// gamepad control, the particles always.
#include "platform/core/Component.h"

namespace db {
class ParticleSystem;
class SpriteRenderer;
class Transform;
} // namespace db

namespace deepbreath {

class OffscreenArrow : public db::Component {
public:
    db::Transform* target = nullptr;
    db::ParticleSystem* particles = nullptr;
    db::SpriteRenderer* sprite = nullptr;

    void Start() override;
    void Update() override;
};

} // namespace deepbreath
