/*
 * Controls the visibility and strength of a distortion effect and the height of its own object.
 * Start reads the stored mode, and SetMode applies a new one and stores it; both go through
 * ApplyMode, which also updates the option label. Update eases the strength only while the player
 * has control, so at other times a value from SetWobbleFactor stays. Strength goes to the
 * renderer's shared material and so affects whatever else draws with it.
 */
#include "render/WaterWobbleHolder.h"

#include <algorithm>

#include "localization/LocalizationManager.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Renderer.h"
#include "platform/store/KeyValueStore.h"
#include "player/Zunn.h"

std::span<const db::EnumEntry> db::EnumTraits<deepbreath::WaterWobbleHolder::Mode>::Entries() {
    static const db::EnumEntry entries[] = {{"On", 0}, {"Off", 2}};
    return entries;
}

namespace deepbreath {

WaterWobbleHolder* WaterWobbleHolder::instance = nullptr;

void WaterWobbleHolder::Fields(db::FieldVisitor& v) {
    db::Field(v, "wobbler", wobbler);
    db::Field(v, "simpleWobbler", simpleWobbler);
    db::Field(v, "followSurface", followSurface);
    db::Field(v, "optionText", optionText);
    db::Field(v, "basePosY", basePosY);
    db::Field(v, "mode", mode);
}

void WaterWobbleHolder::Awake() {
    instance = this;
    SetWobbleFactor(0.1f);
}

WaterWobbleHolder::~WaterWobbleHolder() {
    if (instance == this) instance = nullptr;
}

void WaterWobbleHolder::Start() {
    db::KeyValueStore* store = db::KeyValueStore::Current();
    // Without a store or a saved value the mode is 0, which is On.
    ApplyMode(static_cast<Mode>(store ? store->GetInt("WobbleMode", 0) : 0)); // stored already
}

db::Material* WaterWobbleHolder::WobbleMaterial() const {
    db::GameObject* w = wobbler.Get();
    db::Renderer* r = w ? w->GetComponent<db::Renderer>() : nullptr;
    return r ? r->SharedMaterial() : nullptr;
}

void WaterWobbleHolder::SetMode(Mode m) {
    ApplyMode(m);
    if (db::KeyValueStore* store = db::KeyValueStore::Current()) store->SetInt("WobbleMode", static_cast<int>(m));
}

void WaterWobbleHolder::ApplyMode(Mode m) {
    // Set before RefreshButton, which builds the label from it.
    mode = m;
    if (db::GameObject* w = wobbler.Get()) w->SetActive(m == Mode::On);
    RefreshButton();
}

void WaterWobbleHolder::ToggleMode() { SetMode(mode == Mode::On ? Mode::Off : Mode::On); }

// The options button calls the toggle by name.
void WaterWobbleHolder::ReceiveMessage(std::string_view message) {
    if (message == "ToggleMode") ToggleMode();
}

void WaterWobbleHolder::RefreshButton() {
    db::Text* text = optionText.Get();
    if (!text) return;
    text->SetText(LocalizationManager::Get("options_underwaterfx") + ": " +
                  LocalizationManager::Get(mode == Mode::Off ? "ui_off" : "ui_on"));
}

void WaterWobbleHolder::SetWobbleFactor(float wob) {
    // Remembered even when there is no material, since LerpWobbleFactor continues from this value.
    bumpAmt = wob;
    if (db::Material* m = WobbleMaterial()) bumpAmount.Set(*m, wob);
}

void WaterWobbleHolder::LerpWobbleFactor(float wob) {
    // Closes a share of the gap equal to the frame time: from 0.1 towards 1, a 0.02 second frame
    // adds 0.018. The cap keeps a frame longer than a second from overshooting the target.
    float f = std::min(1.0f, GetScene().GetTime().DeltaTime());
    bumpAmt = bumpAmt + (wob - bumpAmt) * f;
    if (db::Material* m = WobbleMaterial()) bumpAmount.Set(*m, bumpAmt);
}

void WaterWobbleHolder::SetWobbleSpeed() {
    if (db::Material* m = WobbleMaterial()) m->SetFloat("_Speed", 0.15f);
}

void WaterWobbleHolder::Update() {
    Zunn* zunn = Zunn::instance;
    if (zunn && zunn->HasControl()) LerpWobbleFactor(zunn->Drowning() ? 1.0f : 0.1f);
    if (followSurface) {
        db::Camera* cam = db::Camera::Main();
        if (!cam) return;
        glm::vec3 p = GetTransform().LocalPosition();
        // Follows the camera downwards but stops at basePosY when the camera is higher.
        p.y = std::min(basePosY, cam->GetTransform().Position().y);
        GetTransform().SetLocalPosition(p);
    }
}

} // namespace deepbreath
