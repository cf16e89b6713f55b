#pragma once
// Bobs an object along its up axis around an offset.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace deepbreath {

class WobblePath : public db::Component {
public:
    float speed = 10.0f;
    float amplitude = 1.0f;
    glm::vec3 offset{0.0f};

    void Update() override;
    void Fields(db::FieldVisitor& v) override;
};

} // namespace deepbreath
