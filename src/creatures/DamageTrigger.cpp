/*
 * Looks up the jellyfish or leg on the trigger's own object once, on waking, and forwards pushes
 * and drags to whichever it found.
 */
#include "creatures/DamageTrigger.h"

#include "creatures/Frog.h"
#include "creatures/Jelly.h"
#include "creatures/JellyLeg.h"
#include "platform/core/Fields.h"

namespace deepbreath {

void DamageTrigger::Awake() {
    jelly = GetComponent<Jelly>();
    jellyLeg = GetComponent<JellyLeg>();
}

void DamageTrigger::Fields(db::FieldVisitor& v) {
    db::Field(v, "knockback", knockback);
    db::Field(v, "damage", damage);
    db::Field(v, "bounceDeadStuff", bounceDeadStuff);
    db::Field(v, "deadBounce", deadBounce);
    db::Field(v, "stunTime", stunTime);
    db::Field(v, "stunZunn", stunZunn);
}

void DamageTrigger::Push(const glm::vec2& epicenter, float power) {
    if (jelly) jelly->Bounce(epicenter, power);
    if (jellyLeg) jellyLeg->Bounce(epicenter, power);
}

// Both sides must know of the hold: the frog records its dragger first, then the jelly takes the
// frog's transform.
bool DamageTrigger::InstantDrag(Frog& f) {
    if (!jelly) return false;
    f.GetDragged(*jelly);
    jelly->Drag(f.GetTransform());
    return true;
}

} // namespace deepbreath
