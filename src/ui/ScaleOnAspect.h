#pragma once
// Enlarges an interface panel on wide screens. Menus are laid out for a tall screen and
// scale with its height, so on a wide one a dense panel (many small texts) would come out
// smaller than it needs to be; past `threshold` (width / height) it takes `wideScale`.
#include "platform/core/Component.h"

namespace deepbreath {

class ScaleOnAspect : public db::Component {
public:
    float threshold = 1.0f;
    float wideScale = 1.0f;

    void Fields(db::FieldVisitor& v) override;
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

} // namespace deepbreath
