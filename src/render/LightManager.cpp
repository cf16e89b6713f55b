#include "render/LightManager.h"

#include <algorithm>
#include <cmath>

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

void LightManager::RegisterLight(LightTest& l) {
    for (const auto& r : lights)
        if (r.Get() == &l) return;
    lights.emplace_back(&l);
}

void LightManager::RemoveLight(LightTest& l) {
    lights.erase(std::remove_if(lights.begin(), lights.end(), [&l](const db::Ref<LightTest>& r) { return r.Get() == &l; }),
                 lights.end());
}

namespace {

// World to viewport points for many lights: the camera's part of
// Camera::WorldToViewportPoint read once, the sums per light done as it does them (for a
// camera without a parent, as the game's is; any other is asked for each light). A view
// neither turned nor scaled (the game's) needs the offset alone for a finite point: turning
// it by the identity adds only zeros, which can change no more than the sign of a zero
// coordinate, and adding a half to the quotient gives the same either way.
class ViewportMapping {
public:
    explicit ViewportMapping(const db::Camera* camera) : camera(camera) {
        if (!camera || camera->GetTransform().Parent()) return;
        const db::Transform& t = camera->GetTransform();
        direct = true;
        position = t.LocalPosition();
        inverseRotation = glm::inverse(t.LocalRotation());
        scale = t.LocalScale();
        const glm::vec2 half = camera->HalfExtents();
        width = 2.0f * half.x;
        height = 2.0f * half.y;
        plain = inverseRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && scale == glm::vec3(1.0f);
    }
    glm::vec2 operator()(const glm::vec3& world) const {
        if (!direct) return camera ? glm::vec2(camera->WorldToViewportPoint(world)) : glm::vec2(0.0f);
        const glm::vec3 d = world - position;
        if (plain && std::isfinite(d.x + d.y + d.z))
            return {d.x / width + 0.5f, d.y / height + 0.5f};
        const glm::vec3 local = (inverseRotation * d) / scale;
        return {local.x / width + 0.5f, local.y / height + 0.5f};
    }

private:
    const db::Camera* camera;
    bool direct = false, plain = false;
    glm::vec3 position{0.0f}, scale{1.0f};
    glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float width = 1.0f, height = 1.0f;
};

} // namespace

void LightManager::RefreshRects() {
    const size_t slots = HighSetting() ? 16 : 8;
    rects.resize(slots);
    db::Camera* camera = cam.Get();
    const ViewportMapping toViewport(camera ? camera : db::Camera::Main());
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
    if (updateFreq != 0 && GetScene().GetTime().FrameCount() % updateFreq != 0) return;
    RefreshRects();
    db::Camera* main = db::Camera::Main();
    float h = main ? main->orthographicSize : 0.0f;
    float w = main ? h * main->Aspect() : 0.0f;
    bool high = HighSetting();
    for (MaterialSetting& setting : materials) {
        db::Material* m = setting.material.Get();
        if (!m) continue;
        if (setting.placesOf != m->Id()) {
            using Type = db::Material::PropertyType;
            setting.lightsPlace = m->PropertyPlace("_Lights", Type::VectorArray);
            setting.maxLightPlace = m->PropertyPlace("_MaxLight", Type::Float);
            setting.heightPlace = m->PropertyPlace("_NormalizedScreenHeight", Type::Float);
            setting.widthPlace = m->PropertyPlace("_NormalizedScreenWidth", Type::Float);
            setting.placesOf = m->Id();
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
        m->SetFloatAt(setting.maxLightPlace, setting.maxLight);
        m->SetFloatAt(setting.heightPlace, h / 5.0f);
        m->SetFloatAt(setting.widthPlace, w / 5.0f);
    }
}

} // namespace deepbreath
