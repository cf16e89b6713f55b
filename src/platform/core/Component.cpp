/*
 * Switches components on and off, passes routine calls to the scene's scheduler, and marks
 * components that leave a frame callback to its default. The kEnableDelivered flag, shared with
 * GameObject's activation code, keeps OnEnable and OnDisable paired whichever side triggers them.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"

namespace db {


bool Component::IsActiveAndEnabled() const {
    return enabled && !Is(kDestroyed) && owner && owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enable) {
    if (enabled == enable) return;
    enabled = enable;
    // Here only the setting changes; GameObject::DeliverActivation reads it when the object
    // becomes active.
    if (!owner || !owner->ActiveInHierarchy() || owner->GetScene().Building()) return;
    if (enable && !Is(kEnableDelivered)) {
        // Set before the callback, so that an OnEnable which disables its own component still gets
        // the matching OnDisable.
        Set(kEnableDelivered);
        OnEnable();
        owner->GetScene().ComponentEnabled(*this);
    } else if (!enable && Is(kEnableDelivered)) {
        Clear(kEnableDelivered);
        owner->GetScene().ComponentLeavesPasses();
        OnDisable();
    }
}

std::string_view Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

RoutineHandle Component::StartRoutine(Routine routine) {
    // Passing this ties the routine to the component, which StopAllRoutines relies on. The owner
    // must already be set.
    return owner->GetScene().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { owner->GetScene().Routines().Stop(handle); }

void Component::StopAllRoutines() { owner->GetScene().Routines().StopAll(this); }

bool Component::IsRunning(RoutineHandle handle) const {
    return owner->GetScene().Routines().IsRunning(handle);
}

void Component::Fields(FieldVisitor&) {}

// The pass that called a default drops the component from its list at the end of the frame.
void Component::KeepsDefault(StateFlag flag) {
    Set(flag);
    if (owner) owner->GetScene().ComponentLeavesPasses();
}
void Component::FixedUpdate() { KeepsDefault(kNoFixedUpdate); }
void Component::Update() { KeepsDefault(kNoUpdate); }
void Component::LateUpdate() { KeepsDefault(kNoLateUpdate); }

} // namespace db
