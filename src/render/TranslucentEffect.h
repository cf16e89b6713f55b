#pragma once
// The see-through look of jellyfish and the boss: how translucent the body is
// ("_EffectAmount") and a hollow rectangle inside the sprite ("_Center", "_Rect") turned to
// match how the creature is carried. The renderer gets its own material, which joins the
// brightness control and the fog overlay.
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
    // "_Center" for the current rotation.
    glm::vec4 CenterValue() const;

    void Awake() override;
    void LateUpdate() override;
    void Fields(db::FieldVisitor& v) override;
};

} // namespace deepbreath

template <> struct db::EnumTraits<deepbreath::Jelly::Rotation> {
    static std::span<const db::EnumEntry> Entries();
};
