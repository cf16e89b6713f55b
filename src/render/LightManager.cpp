/*
 * Keeps the list of enabled lights and passes the first of them to the shaders. Lights enter and
 * leave through RegisterLight and RemoveLight; Update has RefreshRects turn the list into slots,
 * then gives the same slots to every listed material. Each material entry caches its property
 * places and keyword state, keyed by the material's id.
 */
#include "render/LightManager.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "render/LightTest.h"

namespace deepbreath {

LightManager* LightManager::instance = nullptr;

void LightManager::MaterialSetting::Fields(db::FieldVisitor& v) {
    db::Field(v, "material", material);
    db::Field(v, "maxLight", maxLight);
}

void LightManager::Fields(db::FieldVisitor& v) {
    db::Field(v, "materials", materials);
    db::Field(v, "updateFreq", updateFreq);
    db::Field(v, "maxLight", maxLight);
    db::Field(v, "cam", cam);
}

void LightManager::Awake() {
    lights.clear();
    lights.reserve(64);
    rects.reserve(16);
    instance = this;
}

LightManager::~LightManager() {
    if (instance == this) instance = nullptr;
}

void LightManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool LightManager::HighSetting() {
    return GameManager::instance && GameManager::instance->resolution == GameManager::Resolution::high;
}

// A light already listed is not added twice, as it would take two slots and shine double.
void LightManager::RegisterLight(LightTest& l) {
    for (const auto& r : lights)
        if (r.Get() == &l) return;
    lights.emplace_back(&l);
}

void LightManager::RemoveLight(LightTest& l) {
    lights.erase(std::remove_if(lights.begin(), lights.end(), [&l](const db::Ref<LightTest>& r) { return r.Get() == &l; }),
                 lights.end());
}

// Slots go in order of registration: with 20 live lights on the high setting the first 16 are
// shown and the rest wait until an earlier one leaves. References to lights that are gone are
// dropped on the way, so they use up no slot.
void LightManager::RefreshRects() {
    const size_t slots = HighSetting() ? 16 : 8;
    rects.resize(slots);
    db::Camera* camera = cam.Get();
    // Built once for all the lights; the assigned camera goes before the main one.
    const db::ViewportMapping toViewport(camera ? camera : db::Camera::Main());
    size_t i = 0;
    while (i < slots && i < lights.size()) {
        LightTest* light = lights[i].Get();
        if (!light) {
            lights.erase(lights.begin() + static_cast<std::ptrdiff_t>(i)); // try the same slot again
            continue;
        }
        const glm::vec2 vp = toViewport(light->GetTransform().Position());
        rects[i] = {vp.x, vp.y, light->range, light->intensity};
        ++i;
    }
    // Only the slots no light took are cleared, rather than all of them first.
    std::fill(rects.begin() + static_cast<std::ptrdiff_t>(i), rects.end(), glm::vec4(-1000.0f, 0.0f, 0.0f, 0.0f));
}

void LightManager::Update() {
    // 0 means every frame and must be tested first, since the modulo would divide by zero. With 3,
    // frames 0, 3, 6 and so on do the work.
    if (updateFreq != 0 && GetScene().GetTime().FrameCount() % updateFreq != 0) return;
    RefreshRects();
    db::Camera* main = db::Camera::Main();
    float h = main ? main->orthographicSize : 0.0f;
    float w = main ? h * main->Aspect() : 0.0f;
    bool high = HighSetting();
    for (MaterialSetting& setting : materials) {
        db::Material* m = setting.material.Get();
        if (!m) continue;
        // The cached places hold only for the material they were looked up in, so a new id means
        // looking up all four again.
        if (setting.placesOf != m->Id()) {
            using Type = db::Material::PropertyType;
            setting.lightsPlace = m->PropertyPlace("_Lights", Type::VectorArray);
            setting.maxLightPlace = m->PropertyPlace("_MaxLight", Type::Float);
            setting.heightPlace = m->PropertyPlace("_NormalizedScreenHeight", Type::Float);
            setting.widthPlace = m->PropertyPlace("_NormalizedScreenWidth", Type::Float);
            setting.placesOf = m->Id();
            // What keyword state the new material has is not known, so -1 forces it to be set
            // below.
            setting.manyLights = -1;
        }
        if (setting.manyLights != int(high)) {
            if (high)
                m->EnableKeyword("MANYLIGHTS");
            else
                m->DisableKeyword("MANYLIGHTS");
            setting.manyLights = int(high);
        }
        m->SetVectorArrayAt(setting.lightsPlace, rects);
        // The limit comes from the material's own entry, not from the manager's field of the same
        // name.
        m->SetFloatAt(setting.maxLightPlace, setting.maxLight);
        // Measured against a view size of 5: orthographicSize 5 at aspect 1.6 gives height 1.0 and
        // width 1.6.
        m->SetFloatAt(setting.heightPlace, h / 5.0f);
        m->SetFloatAt(setting.widthPlace, w / 5.0f);
    }
}

} // namespace deepbreath
