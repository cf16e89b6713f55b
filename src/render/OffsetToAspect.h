#pragma once
// Moves (and optionally scales) an object with the screen's aspect ratio, so that scenery
// framed for portrait still frames a landscape screen.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"

namespace deepbreath {

class OffsetToAspect : public db::Component {
public:
    glm::vec3 basePosition{0.0f};
    float aspectSensitivity = 0.0f;
    glm::vec3 aspectOffset{0.0f};
    bool useScaleOverAspect = true;
    db::Curve scaleOverAspect;

    void Start() override { Apply(); }
    void Update() override { Apply(); }
    void Fields(db::FieldVisitor& v) override;

private:
    void Apply();
};

} // namespace deepbreath
