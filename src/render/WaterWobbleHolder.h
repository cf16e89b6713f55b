#pragma once
// Owns the full-screen underwater distortion: an option the player switches on or off
// (stored as "WobbleMode"), kept at the camera's height below the surface, calm normally
// and strong while the swimmer drowns; the boss's death sets its strength directly.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/gfx/Material.h"
#include "platform/ui/Text.h"

namespace deepbreath {

class WaterWobbleHolder : public db::Component {
public:
    enum class Mode { On = 0, Off = 2 };

    static WaterWobbleHolder* instance;

    db::Ref<db::GameObject> wobbler;
    db::Ref<db::GameObject> simpleWobbler;
    bool followSurface = true;
    db::Ref<db::Text> optionText;
    float basePosY = 0.0f;
    Mode mode = Mode::On;
    float bumpAmt = 0.1f;

    void SetMode(Mode m);
    void ToggleMode();
    void RefreshButton();
    void SetWobbleFactor(float wob);
    void LerpWobbleFactor(float wob);
    void SetWobbleSpeed();

    void Awake() override;
    // A scene torn down without callbacks must not leave a static pointing at freed memory.
    ~WaterWobbleHolder() override;
    void Start() override;
    void Update() override;
    void Fields(db::FieldVisitor& v) override;
    void ReceiveMessage(std::string_view message) override;

private:
    void ApplyMode(Mode m); // SetMode without storing it
    db::Material* WobbleMaterial() const;
    db::MaterialFloat bumpAmount{"_BumpAmt"};
};

} // namespace deepbreath

template <> struct db::EnumTraits<deepbreath::WaterWobbleHolder::Mode> {
    static std::span<const db::EnumEntry> Entries();
};
