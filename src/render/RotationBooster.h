#pragma once
// Multiplies its parent's swing: a tentacle tip turns 1 + boost times as far as its base.
// The type keeps its data name "rotationbooster".
#include "platform/core/Component.h"

namespace deepbreath {

class rotationbooster : public db::Component {
public:
    float boost = 0.5f;

    void LateUpdate() override;
    void Fields(db::FieldVisitor& v) override;
};

} // namespace deepbreath
