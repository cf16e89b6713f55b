/*
 * On waking, switches the particle system beside it, if there is one, to random rows.
 */
#include "bubbles/BubbleRandomizer.h"

#include "platform/gfx/ParticleSystem.h"

namespace deepbreath {

void BubbleRandomizer::Awake() {
    if (auto* particles = GetComponent<db::ParticleSystem>()) particles->randomRow = true;
}

} // namespace deepbreath
