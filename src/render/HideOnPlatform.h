#pragma once
// Hides objects that do not belong on the platform the game runs on. On the desktop only
// `onPC` and `onRelease` (an optimised build) apply; the phone flags are for phone builds.
#include "platform/core/Component.h"

namespace deepbreath {

class HideOnPlatform : public db::Component {
public:
    bool onAndroid = false;
    bool onIos = false;
    bool onPC = false;
    bool onMac = false;
    bool onRelease = false;

    void Awake() override;
    void Fields(db::FieldVisitor& v) override;
    static bool ShouldHide(const HideOnPlatform& h, bool releaseBuild);
};

} // namespace deepbreath
