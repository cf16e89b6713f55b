#pragma once
// Shows one set of objects on wide screens and another on tall ones.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deepbreath {

class HideOnAspect : public db::Component {
public:
    float threshold = 1.0f;
    std::vector<db::Ref<db::GameObject>> show;
    std::vector<db::Ref<db::GameObject>> hide;

    void Start() override { Run(); }
    void Update() override { Run(); }
    void Fields(db::FieldVisitor& v) override;
    void Run();
};

} // namespace deepbreath
