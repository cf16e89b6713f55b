#pragma once
// Packs the registered point lights, each frame or every n-th frame, into a fixed array of
// (viewport x, viewport y, range, intensity) slots and hands it to the listed materials as
// "_Lights", with "_MaxLight", the view size and the "MANYLIGHTS" keyword (16 slots on the
// high setting, 8 otherwise). Empty slots hold (-1000, 0, 0, 0).
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Material.h"

namespace deepbreath {

class LightTest;

class LightManager : public db::Component {
public:
    struct MaterialSetting {
        db::AssetRef<db::Material> material;
        float maxLight = 4.0f;
        void Fields(db::FieldVisitor& v);

        // The places of the properties set every update, in the material they were found in
        // (by its id, which a material copied over it changes), and the MANYLIGHTS keyword
        // as last set there (only this manager sets it): -1 before it was.
        std::uint64_t placesOf = 0;
        size_t lightsPlace = 0, maxLightPlace = 0, heightPlace = 0, widthPlace = 0;
        int manyLights = -1;
    };

    static LightManager* instance;
    static LightManager* Instance() { return instance; }
    // A scene torn down without callbacks must not leave `instance` pointing at freed memory.
    ~LightManager() override;

    std::vector<db::Ref<LightTest>> lights;
    std::vector<MaterialSetting> materials;
    int updateFreq = 0;
    float maxLight = 4.0f;
    db::Ref<db::Camera> cam;
    std::vector<glm::vec4> rects;

    void RegisterLight(LightTest& l);
    void RemoveLight(LightTest& l);
    void RefreshRects();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Fields(db::FieldVisitor& v) override;

private:
    static bool HighSetting();
};

} // namespace deepbreath
