/*
 * Places every child straight from the game clock each frame, so no motion state needs resetting
 * and a long frame merely skips ahead. Start fixes the list of children that Update moves.
 */
#include "boss/BossBubbleStream.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace deepbreath {

void BossBubbleStream::Fields(db::FieldVisitor& v) {
    db::Field(v, "duration", duration);
    db::Field(v, "deviation", deviation);
}

void BossBubbleStream::Start() {
    bubbles.assign(GetTransform().Children().begin(), GetTransform().Children().end());
}

void BossBubbleStream::Update() {
    const db::Transform* parent = GetTransform().Parent();
    if (!parent || bubbles.empty()) return;
    const float now = static_cast<float>(GetScene().GetTime().GameTime());
    const glm::vec3 from = GetTransform().Position();
    const glm::vec3 to = parent->Position();
    const glm::vec3 side = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), from - to);
    const float n = static_cast<float>(bubbles.size());
    for (size_t i = 0; i < bubbles.size(); ++i) {
        const float fi = static_cast<float>(i);
        // With 4 bubbles and duration 2, time 3 gives 1.5 plus 0, 0.25, 0.5 and 0.75, so f is 0.5,
        // 0.75, 0 and 0.25.
        const float phase = now / duration + fi / n;
        const float f = phase - std::floor(phase);
        glm::vec3 p = db::Lerp(from, to, f);
        p += side * std::sin(now + 5.0f * fi) * deviation;
        bubbles[i]->SetPosition(p);
    }
}

} // namespace deepbreath
