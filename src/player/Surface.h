#pragma once
// The water line at the top of the playing field: its height is the water level that the
// whole game compares heights with. It plays the splash and ring effects at the line and
// tells sound and wobble once each time the swimmer changes sides. One per scene, reached
// through Surface::instance; without one the water line is at height 0.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/gfx/Material.h"

namespace db {
class ParticleSystem;
} // namespace db

namespace deepbreath {

class Surface : public db::Component {
public:
    static Surface* instance;

    db::Ref<db::ParticleSystem> splash;
    db::Ref<db::ParticleSystem> rings;
    std::string s_underwater;
    std::string s_aboveWater;
    std::vector<db::AssetRef<db::Material>> frogMaterials;
    // Where each frog material keeps the water line's height.
    std::vector<db::MaterialFloat> surfaceHeights;
    float splashCooldown = 0.2f;
    float lastSplash = 0.0f;
    bool isUnderwater = false;

    Surface();
    ~Surface() override;

    // World height of the water line.
    static float WaterLevel();

    // A splash at x: `up` for a jump out of the water, false for a dive in. Within the
    // cooldown only the rings come.
    void Splash(float x, bool up);
    // `amount` rings at x, `freq` seconds apart.
    void Rings(float x, int amount, float freq);
    void Ring(float x);
    void SetAboveWater();
    void SetUnderwater();
    db::Routine RingsRoutine(float x, int amount, float freq);

    void Fields(db::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

} // namespace deepbreath
