#pragma once
// The see-through look of jellyfish and the boss: how translucent the body is and a hollow
// inside the sprite turned to match how the creature is carried. Both go to the renderer's
// vertex values (vertexParams.x, localFrame), not to a material of its own, so that every
// body draws with the shared body material: the lights, fog and brightness the game gives
// it, and one draw call for the bodies of a wave.
#include <glm/vec2.hpp>

#include "creatures/Jelly.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace db {
class SpriteRenderer;
}

namespace deepbreath {

class TranslucentEffect : public db::Component {
public:
    glm::vec2 hollowCenter{0.0f};
    glm::vec2 hollowExtent{0.0f};
    Jelly::Rotation rotation = Jelly::Rotation::jelly;
    db::SpriteRenderer* rend = nullptr;
    float effectAmount = 0.0f;

    void SetEffectAmount(float amount);
    void SetRotation(int rot) { rotation = static_cast<Jelly::Rotation>(rot); }
    // The hollow for the current rotation, packed a quarter-turn as the game keeps it:
    // (centre y, -centre x, half size y, half size x) for a carried jelly.
    glm::vec4 CenterValue() const;
    // The hollow in the sprite's frame, unpacked: centre xy, half size zw (never zero).
    glm::vec4 HollowFrame() const;

    void Awake() override;
    void LateUpdate() override;
    void Fields(db::FieldVisitor& v) override;
};

} // namespace deepbreath

template <> struct db::EnumTraits<deepbreath::Jelly::Rotation> {
    static std::span<const db::EnumEntry> Entries();
};
