#pragma once
// A decoration that sways gently about its rest rotation. It does nothing per frame by
// itself: the WigglingSpriteManager sways every registered sprite centrally and switches
// off the ones far above or below the camera.
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace db {
class Transform;
class GameObject;
} // namespace db

namespace deepbreath {

class WigglingSprite : public db::Component {
public:
    float maxAngleX = 0.0f, maxAngleY = 0.0f, maxAngleZ = 5.0f;
    float durationX = 2.0f, durationY = 2.0f, durationZ = 2.0f;
    bool optimise = true;
    // Where in its cycle each sway starts, in radians (a random fraction of a turn).
    float phaseX = 0.0f, phaseY = 0.0f, phaseZ = 0.0f;
    glm::quat baseRot{1.0f, 0.0f, 0.0f, 0.0f};
    float actualDurationX = 2.0f, actualDurationY = 2.0f, actualDurationZ = 2.0f;
    db::Transform* trans = nullptr;
    db::GameObject* go = nullptr;
    db::Transform* camTrans = nullptr;
    float camOffsetY = 0.0f;

    void Start() override;
    void OnDestroy() override;
    void Fields(db::FieldVisitor& v) override;

    // Sways to the turn of game time `t` (seconds).
    void DoUpdate(float t);
    void SetVisibility();
    // Whether the sway shows: always for a decoration whose turn matters to more than its
    // own sprite (an area on it, children), else while it reaches within `margin` of the
    // view's height about the camera at `cameraY`. The sway is a function of game time
    // alone, so a decoration swayed again as it comes near shows what it would have.
    void CheckShowing(float cameraY, float viewHalfHeight, float margin);
    bool Showing() const { return showing; }

private:
    // Only its sprite shows its turn; how far the sprite reaches from its pivot at most.
    bool onlyDrawn = false;
    float reach = 0.0f;
    bool showing = true;
};

} // namespace deepbreath
