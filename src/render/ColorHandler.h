#pragma once
// Colours the water: every frame blends between the top and bottom water colours by the
// camera's depth, uses the result as the clear colour, and hands it with a depth-dependent
// opacity to the overlay materials ("_OverlayColor"). Also holds the global brightness
// that the player sets on the brightness screen ("_GlobalBrightness").
#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Ref.h"
#include "platform/gfx/Material.h"
#include "platform/ui/Slider.h"

namespace deepbreath {

class ColorHandler : public db::Component {
public:
    struct MaterialSetting {
        db::AssetRef<db::Material> material;
        float intensity = 0.0f;
        float intensityDepthAdd = 0.2f;
        // What Update last gave the material, so an unchanged colour is not set again.
        const db::Material* appliedTo = nullptr;
        glm::vec4 applied{0.0f};
        // Where the overlay colour sits in the material's properties, found once per material.
        std::uint64_t placeOf = 0; // the material's id then; ids start at 1
        size_t place = 0;
        void Fields(db::FieldVisitor& v);
    };

    static ColorHandler* instance;
    static ColorHandler* Instance() { return instance; }

    db::Color backgroundColorTop{0.1f, 0.3f, 0.45f, 1.0f};
    db::Color backgroundColorBottom{0.0f, 0.02f, 0.05f, 1.0f};
    db::Curve backgroundCurve = db::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<MaterialSetting> fogColorOverlay;
    float maxDepth = 100.0f;
    db::AssetRef<db::Material> flashMaterial;
    float brightnessAdjust = 0.0f;
    std::vector<db::AssetRef<db::Material>> materialsForBrightnessControl;
    db::Ref<db::GameObject> continueButtonPortrait;
    db::Ref<db::GameObject> continueButtonLandscape;
    std::vector<db::Ref<db::Slider>> sliders;
    db::Color fogColor;
    db::Color topC, bottomC;

    const db::Color& FogColor() const { return fogColor; }
    db::GameObject* ContinueButton() const;
    void SetBrightness(float val);
    void UpdateSliders();
    void RefreshBrightness();
    void AddMaterialToBrightnessControl(db::Material* m);
    void AddToFogColorOverlay(db::Material* m);

    void Awake() override;
    // A scene torn down without callbacks must not leave a static pointing at freed memory.
    ~ColorHandler() override;
    void Start() override;
    void Update() override;
    void Fields(db::FieldVisitor& v) override;

private:
    db::Routine FadeInContinueButton();

    // The brightness the first `brightnessAppliedCount` materials of the list were given.
    float brightnessApplied = 0.0f;
    size_t brightnessAppliedCount = 0;
};

} // namespace deepbreath
