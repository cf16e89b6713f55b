/*
 * Deactivates its object once, in Awake, by flags and by the build type, which NDEBUG fixes at
 * compile time.
 */
#include "render/HideOnPlatform.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace deepbreath {

void HideOnPlatform::Fields(db::FieldVisitor& v) {
    db::Field(v, "onAndroid", onAndroid);
    db::Field(v, "onIos", onIos);
    db::Field(v, "onPC", onPC);
    db::Field(v, "onMac", onMac);
    db::Field(v, "onRelease", onRelease);
}

// onPC hides in either build, onRelease only in a release one; the other flags have no say here.
bool HideOnPlatform::ShouldHide(const HideOnPlatform& h, bool releaseBuild) {
    return h.onPC || (h.onRelease && releaseBuild);
}

void HideOnPlatform::Awake() {
#ifdef NDEBUG
    constexpr bool release = true;
#else
    constexpr bool release = false;
#endif
    if (ShouldHide(*this, release)) GetGameObject().SetActive(false);
}

} // namespace deepbreath
