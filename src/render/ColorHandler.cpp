/*
 * Turns the camera's depth and the player's brightness into colours on materials. SetBrightness
 * and RefreshBrightness only store the brightness and the scaled end colours topC and bottomC;
 * Update blends those two and does the writing, so a change reaches the materials at the next
 * Update. The two Add methods append to the lists that Update walks. Update remembers what it has
 * already given out, which holds only while no other code writes the same material properties.
 */
#include "render/ColorHandler.h"

#include "flow/GameManager.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/ui/Text.h"

namespace deepbreath {

ColorHandler* ColorHandler::instance = nullptr;

void ColorHandler::MaterialSetting::Fields(db::FieldVisitor& v) {
    db::Field(v, "material", material);
    db::Field(v, "intensity", intensity);
    db::Field(v, "intensityDepthAdd", intensityDepthAdd);
}

void ColorHandler::Fields(db::FieldVisitor& v) {
    db::Field(v, "backgroundColorTop", backgroundColorTop);
    db::Field(v, "backgroundColorBottom", backgroundColorBottom);
    db::Field(v, "backgroundCurve", backgroundCurve);
    db::Field(v, "fogColorOverlay", fogColorOverlay);
    db::Field(v, "maxDepth", maxDepth);
    db::Field(v, "flashMaterial", flashMaterial);
    db::Field(v, "brightnessAdjust", brightnessAdjust);
    db::Field(v, "materialsForBrightnessControl", materialsForBrightnessControl);
    db::Field(v, "continueButtonPortrait", continueButtonPortrait);
    db::Field(v, "continueButtonLandscape", continueButtonLandscape);
    db::Field(v, "sliders", sliders);
}

void ColorHandler::Awake() {
    instance = this;
    // Translucent bodies add their own materials as they are made; keep that off the allocator.
    fogColorOverlay.reserve(fogColorOverlay.size() + 128);
    materialsForBrightnessControl.reserve(materialsForBrightnessControl.size() + 128);
}

// Clears the static only if it still points here: another handler may have run Awake since and
// taken it over.
ColorHandler::~ColorHandler() {
    if (instance == this) instance = nullptr;
}

// Picks the button for the current screen shape. A square screen, or no main camera, counts as
// landscape. The result may be null, so callers check it.
db::GameObject* ColorHandler::ContinueButton() const {
    db::Camera* cam = db::Camera::Main();
    bool portrait = cam && cam->Aspect() < 1.0f;
    return portrait ? continueButtonPortrait.Get() : continueButtonLandscape.Get();
}

void ColorHandler::Start() {
    // SetBrightness brings the button in only while it is inactive, so it has to be hidden here
    // first.
    if (db::GameObject* button = ContinueButton()) button->SetActive(false);
    if (!(GameManager::instance && GameManager::instance->quickStart)) {
        // Outside a quick start the scene begins black: brightness 0 makes topC and bottomC black
        // until SetBrightness raises it.
        brightnessAdjust = 0.0f;
        RefreshBrightness();
    }
}

void ColorHandler::RefreshBrightness() {
    // Only red, green and blue are scaled; alpha stays 1. With brightness 0.5 the default top
    // colour (0.1, 0.3, 0.45) becomes (0.05, 0.15, 0.225).
    topC = {backgroundColorTop.r * brightnessAdjust, backgroundColorTop.g * brightnessAdjust,
            backgroundColorTop.b * brightnessAdjust, 1.0f};
    bottomC = {backgroundColorBottom.r * brightnessAdjust, backgroundColorBottom.g * brightnessAdjust,
               backgroundColorBottom.b * brightnessAdjust, 1.0f};
}

void ColorHandler::SetBrightness(float val) {
    db::GameObject* button = ContinueButton();
    // The button appears on the first real change of brightness. This has to be tested before
    // brightnessAdjust is overwritten below, and the ActiveSelf check keeps further slider moves
    // from starting a second fade.
    if (val != brightnessAdjust && button && !button->ActiveSelf()) {
        button->SetActive(true);
        StartRoutine(FadeInContinueButton());
    }
    brightnessAdjust = val;
    RefreshBrightness();
}

void ColorHandler::UpdateSliders() {
    for (auto& s : sliders)
        if (s) s->SetValueWithoutNotify(brightnessAdjust);
}

void ColorHandler::AddMaterialToBrightnessControl(db::Material* m) {
    if (!m) return;
    for (const auto& existing : materialsForBrightnessControl)
        if (existing.Get() == m) return;
    // Must go at the end: Update treats the front of the list as already served and looks only at
    // what follows.
    materialsForBrightnessControl.emplace_back(m);
}

void ColorHandler::AddToFogColorOverlay(db::Material* m) {
    if (!m) return;
    for (const auto& s : fogColorOverlay)
        if (s.material.Get() == m) return;
    // The new entry keeps the default intensity 0 and depth share 0.2, so its overlay is clear at
    // the surface and reaches opacity 0.1 at half of maxDepth.
    MaterialSetting setting;
    setting.material = db::AssetRef<db::Material>(m);
    fogColorOverlay.push_back(setting);
}

db::Routine ColorHandler::FadeInContinueButton() {
    // The button is chosen once, so a screen turned during the fade does not move the fade to the
    // other button.
    db::GameObject* button = ContinueButton();
    db::Text* text = button ? button->GetComponentInChildren<db::Text>(true) : nullptr;
    float t = 0.0f;
    for (;;) {
        if (t >= 1.0f) {
            if (text) text->color = db::Color::White();
            co_return;
        }
        // Half a second takes t from 0 to 1. With frames of 0.125 s it goes 0.25, 0.5, 0.75, 1.0,
        // and the fifth pass sets plain white and ends.
        t += GetScene().GetTime().DeltaTime() / 0.5f;
        if (text) text->color = {1.0f, 1.0f, 1.0f, t};
        co_await db::NextFrame();
    }
}

void ColorHandler::Update() {
    db::Camera* cam = db::Camera::Main();
    // Depth as a share of maxDepth: y = -50 with maxDepth 100 gives 0.5. It is not clamped here,
    // so it is negative above y = 0 and passes 1 below maxDepth. Without a camera, or with
    // maxDepth 0, it is 0, which also avoids the division.
    float d = cam && maxDepth != 0.0f ? -cam->GetTransform().Position().y / maxDepth : 0.0f;
    fogColor = db::Lerp(topC, bottomC, backgroundCurve.Evaluate(d));
    if (cam) cam->backgroundColor = fogColor;
    // Only this handler sets these properties, so a value it gave already still stands:
    // while the camera rests nothing is set (nor uploaded again by the renderer).
    for (MaterialSetting& s : fogColorOverlay) {
        float a = s.intensity + d * s.intensityDepthAdd;
        // fogColor keeps the alpha of the last entry after the loop, and FogColor() hands that
        // out; the camera took its colour before this.
        fogColor.a = a;
        db::Material* m = s.material.Get();
        if (!m) continue;
        db::Color c{fogColor.r, fogColor.g, fogColor.b, a};
        // Both must match: an entry whose material was exchanged needs the colour set even if the
        // colour is the same.
        if (m == s.appliedTo && c.ToVec4() == s.applied) continue;
        if (s.placeOf != m->Id()) {
            s.place = m->PropertyPlace("_OverlayColor", db::Material::PropertyType::Vector);
            s.placeOf = m->Id();
        }
        m->SetVectorAt(s.place, c.ToVec4());
        s.appliedTo = m;
        s.applied = c.ToVec4();
    }
    // A changed brightness sends the loop over the whole list again. Otherwise it serves only the
    // newcomers: with 10 served and 2 appended it runs for indices 10 and 11.
    if (brightnessAdjust != brightnessApplied) brightnessAppliedCount = 0;
    for (size_t i = brightnessAppliedCount; i < materialsForBrightnessControl.size(); ++i)
        if (db::Material* m = materialsForBrightnessControl[i].Get()) m->SetFloat("_GlobalBrightness", brightnessAdjust);
    brightnessApplied = brightnessAdjust;
    brightnessAppliedCount = materialsForBrightnessControl.size();
}

} // namespace deepbreath
