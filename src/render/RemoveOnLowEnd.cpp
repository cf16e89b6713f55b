/*
 * Destroys its object in Awake when the rule for its setting matches the device.
 */
#include "render/RemoveOnLowEnd.h"

#include "platform/app/Screen.h"
#include "platform/core/Scene.h"

// Pairs the names used for the setting with its numbers, which must agree with the enum in the
// header.
std::span<const db::EnumEntry> db::EnumTraits<deepbreath::RemoveOnLowEnd::Setting>::Entries() {
    static const db::EnumEntry entries[] = {{"AllMobile", 0}, {"RAM512OrBelow", 1}};
    return entries;
}

namespace deepbreath {

void RemoveOnLowEnd::Fields(db::FieldVisitor& v) { db::Field(v, "removeOn", removeOn); }

bool RemoveOnLowEnd::ShouldRemove(Setting setting, int systemMemoryMB, bool isPhone) {
    // Memory plays no part in this setting.
    if (setting == Setting::AllMobile) return isPhone;
    return systemMemoryMB <= 600; // 600, not 512: devices that report 512 MB report a little more
}

void RemoveOnLowEnd::Awake() {
    // Destroys the whole object, not just this component.
    if (ShouldRemove(removeOn, db::Screen::SystemMemoryMB(), false)) GetScene().Destroy(GetGameObject());
}

} // namespace deepbreath
