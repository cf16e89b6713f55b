#pragma once
// A parallax layer: it moves against the camera by its speed, sits at its depth and tints
// its sprites. One layer may be the depth anchor that lights and adopted children use.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/gfx/SpriteRenderer.h"

namespace deepbreath {

class BackgroundLayer : public db::Component {
public:
    glm::vec2 speed{0.0f};
    float depth = 0.0f;
    db::Color tint = db::Color::White();
    bool lightAnchor = false;
    bool useTintExceptions = false;
    std::vector<db::Ref<db::SpriteRenderer>> tintExceptions;

    static db::Transform* LightAnchor();
    static void SetLightAnchor(db::Transform* anchor);

    void Start() override;
    void Update() override;
    // A scene torn down without callbacks must not leave a static pointing at freed memory.
    ~BackgroundLayer() override;
    void Fields(db::FieldVisitor& v) override;

private:
    // Where it was last put, and the placement stamp of its chain just after.
    glm::vec3 placedAt{0.0f};
    std::uint64_t placedStamp = 0; // 0: never placed (no stamp is 0)
};

} // namespace deepbreath
