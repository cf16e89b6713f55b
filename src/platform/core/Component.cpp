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
    if (!owner || !owner->ActiveInHierarchy() || owner->GetScene().Building()) return;
    if (enable && !Is(kEnableDelivered)) {
        Set(kEnableDelivered);
        OnEnable();
        owner->GetScene().ComponentEnabled(*this);
    } else if (!enable && Is(kEnableDelivered)) {
        Clear(kEnableDelivered);
        owner->GetScene().ComponentDisabled();
        OnDisable();
    }
}

std::string_view Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

RoutineHandle Component::StartRoutine(Routine routine) {
    return owner->GetScene().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { owner->GetScene().Routines().Stop(handle); }

void Component::StopAllRoutines() { owner->GetScene().Routines().StopAll(this); }

bool Component::IsRunning(RoutineHandle handle) const {
    return owner->GetScene().Routines().IsRunning(handle);
}

void Component::Fields(FieldVisitor&) {}

void Component::FixedUpdate() { Set(kNoFixedUpdate); }
void Component::Update() { Set(kNoUpdate); }
void Component::LateUpdate() { Set(kNoLateUpdate); }

} // namespace db
