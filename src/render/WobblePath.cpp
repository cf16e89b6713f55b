/*
 * Sets the local position afresh from game time each frame, so no error accumulates and offset
 * stays the centre of the swing.
 */
#include "render/WobblePath.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"

namespace deepbreath {

void WobblePath::Fields(db::FieldVisitor& v) {
    db::Field(v, "speed", speed);
    db::Field(v, "amplitude", amplitude);
    db::Field(v, "offset", offset);
}

void WobblePath::Update() {
    float t = static_cast<float>(GetScene().GetTime().GameTime());
    // At speed 10 a full swing takes 2 pi / 10, about 0.63 seconds.
    GetTransform().SetLocalPosition(offset + GetTransform().Up() * (std::sin(t * speed) * amplitude));
}

} // namespace deepbreath
