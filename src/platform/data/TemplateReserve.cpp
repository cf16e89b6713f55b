/*
 * Hands out ready-made instances from one list with two cursors. Fill appends sleeping entries,
 * WakeOne moves `woken` forward and Take moves `next` forward; entries are never removed, so both
 * indexes stay valid when Fill runs again.
 */
#include "platform/data/TemplateReserve.h"

#include "platform/core/Scene.h"
#include "platform/data/Template.h"

namespace db {

void TemplateReserve::Fill(Scene& scene, const Template& t, int count) {
    if (count <= 0) return;
    GameObject* home = holder.IsNone() ? nullptr : scene.Resolve(holder);
    if (!home) {
        home = &scene.CreateObject("Reserve " + t.Name());
        // Must come before the instances are made, since the inactive holder is what keeps them
        // asleep.
        home->SetActive(false);
        holder = home->Id();
    }
    entries.reserve(entries.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) entries.push_back({Instantiate(scene, t, home).Id()});
}

void TemplateReserve::Fill(Scene& scene, const AssetRef<Template>& t, int count) {
    if (t) Fill(scene, *t.Get(), count);
}

bool TemplateReserve::WakeOne(Scene& scene) {
    // Take may have overtaken the waking. With next at 3 and woken at 1, waking resumes at 3;
    // otherwise objects already handed out would be switched off.
    if (woken < next) woken = next;
    while (woken < entries.size()) {
        Entry& e = entries[woken++];
        GameObject* object = scene.Resolve(e.id);
        if (!object || object->IsDestroyed()) continue;
        // The holder sits at the origin unturned, so local placement is already world placement.
        object->SetParent(nullptr, false);
        // Noted only for an object that was active, so Take does not switch on one whose template
        // starts inactive.
        if (object->ActiveSelf()) {
            object->SetActive(false);
            e.deactivated = true;
        }
        return true;
    }
    return false;
}

GameObject& TemplateReserve::Take(Scene& scene, const Template& t) {
    while (next < entries.size()) {
        const Entry& e = entries[next];
        const bool awake = next < woken;
        ++next;
        GameObject* object = scene.Resolve(e.id);
        if (!object || object->IsDestroyed()) continue;
        if (!awake) object->SetParent(nullptr, false);
        else if (e.deactivated) object->SetActive(true);
        return *object;
    }
    return Instantiate(scene, t);
}

} // namespace db
