#pragma once
// Placed on a bubble particle effect: each particle shows a random row of the effect's
// texture sheet, so that a burst is not made of identical bubbles.
#include "platform/core/Component.h"

namespace deepbreath {

class BubbleRandomizer : public db::Component {
public:
    void Awake() override;
};

} // namespace deepbreath
