/*
 * Adds its light to the manager's list on enable and takes it out on disable.
 */
#include "render/LightTest.h"

#include "flow/GameManager.h"
#include "platform/core/Fields.h"
#include "render/LightManager.h"

namespace deepbreath {

void LightTest::Fields(db::FieldVisitor& v) {
    db::Field(v, "range", range);
    db::Field(v, "intensity", intensity);
    db::Field(v, "highEndOnly", highEndOnly);
}

void LightTest::OnEnable() {
    LightManager* manager = LightManager::Instance();
    if (!manager) return;
    // The resolution is read only here, so a changed setting affects a high-end-only light the
    // next time it is enabled.
    bool high = GameManager::instance && GameManager::instance->resolution == GameManager::Resolution::high;
    if (!highEndOnly || high) manager->RegisterLight(*this);
}

void LightTest::OnDisable() {
    // Needs no check of whether the light was registered: removing an unlisted one changes
    // nothing.
    if (LightManager* manager = LightManager::Instance()) manager->RemoveLight(*this);
}

} // namespace deepbreath
