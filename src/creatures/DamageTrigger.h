#pragma once
// Marks a trigger area as harmful. It carries the numbers of a hit (damage, knockback, stun
// time) and two counters through which the victims tell the trigger's owner that they are
// being stunned: a victim adds one to both when a hit lands and takes them back when its
// stun ends or it is dragged away. A jellyfish counts as stunned while BusyStunning > 0 and
// flickers while Flashing > 0; a leg freezes while BusyStunning > 0.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace deepbreath {

class Frog;
class Jelly;
class JellyLeg;

class DamageTrigger : public db::Component {
public:
    void Awake() override;
    void Fields(db::FieldVisitor& v) override;

    // Throws the owning jellyfish or leg away from `epicenter`; nothing for other owners.
    void Push(const glm::vec2& epicenter, float power);
    // A moose's trigger drags the frog off at once; false (and nothing done) without a jelly.
    bool InstantDrag(Frog& f);

    int BusyStunning() const { return busyStunning; }
    void SetBusyStunning(int n) { busyStunning = n; }
    int Flashing() const { return flashing; }
    void SetFlashing(int n) { flashing = n; }
    Jelly* GetJelly() const { return jelly; }
    JellyLeg* GetJellyLeg() const { return jellyLeg; }

    float knockback = 8.0f;
    float damage = 30.0f;
    bool bounceDeadStuff = false;
    float deadBounce = 0.2f;
    float stunTime = 0.5f;
    bool stunZunn = false;

private:
    int busyStunning = 0;
    int flashing = 0;
    Jelly* jelly = nullptr;
    JellyLeg* jellyLeg = nullptr;
};

} // namespace deepbreath
