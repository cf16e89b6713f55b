#pragma once
// Scrolls a band of wobble tiles sideways and makes the band breathe, at the progression's
// depth below the surface.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deepbreath {

class WaterWobble : public db::Component {
public:
    float moveSpeed = 0.2f;
    float scaleChange = 0.05f;
    float scaleDuration = 2.0f;
    std::vector<db::Ref<db::Transform>> wobblers;
    float wobblerMargin = 10.0f;
    bool followSurface = true;
    float actualDuration = 0.0f;
    db::Transform* trans = nullptr;
    glm::vec3 baseScale{1.0f};
    glm::vec3 basePos{0.0f};

    void Start() override;
    void Update() override;
    void Fields(db::FieldVisitor& v) override;
};

} // namespace deepbreath
