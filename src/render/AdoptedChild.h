#pragma once
// Follows the object it was placed under without being its child, so that it can be drawn
// at another depth (for example anchored to the background) while moving with it. While the
// target is hidden the object goes back under it, to be hidden too.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deepbreath {

class AdoptedChild : public db::Component {
public:
    glm::vec3 offset{0.0f};
    glm::vec3 rotOffset{0.0f};
    db::Ref<db::Transform> target;
    bool updateRotation = false;
    bool anchorToBackground = false;
    float offsetFromBackground = 0.0f;
    bool hasStarted = false;

    void OnEnable() override;
    void Start() override { hasStarted = true; }
    void LateUpdate() override;
    void Fields(db::FieldVisitor& v) override;
};

} // namespace deepbreath
