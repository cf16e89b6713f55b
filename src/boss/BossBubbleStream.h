#pragma once
// A chain of bubbles that flows from this object to its parent: the children move along
// the line evenly spaced, each swaying sideways with its own phase.
#include <vector>

#include "platform/core/Component.h"

namespace deepbreath {

class BossBubbleStream : public db::Component {
public:
    void Start() override;
    void Update() override;
    void Fields(db::FieldVisitor& v) override;

    float duration = 2.0f;
    float deviation = 0.3f;

private:
    std::vector<db::Transform*> bubbles;
};

} // namespace deepbreath
