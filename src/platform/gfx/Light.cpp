/*
 * Keeps one program-wide list of enabled lights: enabling appends, disabling or destroying
 * removes, so no pointer outlives its light.
 */
#include "platform/gfx/Light.h"

#include <algorithm>

#include "platform/core/Fields.h"

namespace db {

namespace {
std::vector<Light*>& List() {
    static std::vector<Light*> lights;
    return lights;
}
void Forget(Light* l) {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), l), list.end());
}
} // namespace

const std::vector<Light*>& Light::Active() { return List(); }

void Light::Fields(FieldVisitor& v) {
    Field(v, "range", range);
    Field(v, "intensity", intensity);
    Field(v, "color", color);
}

void Light::OnEnable() {
    // A light enabled twice stays in the list once, moved to the end.
    Forget(this);
    List().push_back(this);
}

void Light::OnDisable() { Forget(this); }

Light::~Light() { Forget(this); }

} // namespace db
