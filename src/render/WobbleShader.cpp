/*
 * Writes two floats computed from game time into the material that Start finds on the renderer;
 * without one, Update does nothing.
 */
#include "render/WobbleShader.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Renderer.h"

namespace deepbreath {

void WobbleShader::Fields(db::FieldVisitor& v) {
    db::Field(v, "basic", basic);
    db::Field(v, "duration", duration);
    db::Field(v, "power", power);
    db::Field(v, "scrollSpeed", scrollSpeed);
}

void WobbleShader::Start() {
    r = GetComponent<db::Renderer>();
    m = r ? r->SharedMaterial() : nullptr;
}

void WobbleShader::Update() {
    if (!m) return;
    float t = static_cast<float>(GetScene().GetTime().GameTime());
    // The defaults swing between 0.03 and 0.07; a zero duration holds the value at basic.
    bumpAmount.Set(*m, basic + (duration != 0.0f ? std::sin(t / duration) * power : 0.0f));
    float scroll = t * scrollSpeed;
    // Only the fraction is kept, so 2.3 becomes 0.3.
    bumpOffset.Set(*m, scroll - std::floor(scroll));
}

} // namespace deepbreath
