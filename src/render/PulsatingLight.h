#pragma once
// Makes an engine light's intensity follow a sine between two values while it is near the view.
#include "platform/core/Component.h"

namespace db {
class Light;
}

namespace deepbreath {

class PulsatingLight : public db::Component {
public:
    db::Light* myLight = nullptr;
    db::Transform* t = nullptr;
    float diff = 0.0f;
    float minIntensity = 0.5f;
    float maxIntensity = 1.0f;
    float loopDuration = 2.0f;

    void Awake() override;
    void Update() override;
    void Fields(db::FieldVisitor& v) override;
};

} // namespace deepbreath
