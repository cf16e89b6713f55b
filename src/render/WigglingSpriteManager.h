#pragma once
// Sways every registered WigglingSprite from one loop, every `updateFrequency` frames, and
// while the camera sinks switches decorations on and off by their distance to it; those
// checks are spread over frames, one slice of the sprites per frame, more often the faster
// the camera moves.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace deepbreath {

class WigglingSprite;

class WigglingSpriteManager : public db::Component {
public:
    static WigglingSpriteManager* instance;
    static WigglingSpriteManager* Instance() { return instance; }

    std::vector<WigglingSprite*> wigglers;
    std::vector<WigglingSprite*> optimList;
    int updateFrequency = 2;

    void Awake() override;
    // A scene torn down without callbacks must not leave a static pointing at freed memory.
    ~WigglingSpriteManager() override;
    void Update() override;
    void Fields(db::FieldVisitor& v) override;

    void RegisterWiggler(WigglingSprite& w);
    void Unregister(const WigglingSprite& w);
    // The number of frames over which one culling pass is spread, or 0 for none.
    static int CullingPeriod(float cameraSpeed);

private:
    // Sway passes between two checks of whether a decoration's sway shows.
    static constexpr int kShowingPeriod = 8;
    std::int64_t swayPasses = 0;
    // The view's height at the last pass, once there was a view.
    bool viewSeen = false;
    float viewY = 0.0f;
};

} // namespace deepbreath
