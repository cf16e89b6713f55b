#pragma once
// The debug menu's frame-rate display: every `updateFreq` game seconds the text on the
// same object shows "fps: " and the rate of the current frame, with at most two decimals.
#include <string>

#include "platform/core/Component.h"

namespace db {
class Text;
}

namespace deepbreath {

class FPSCounter : public db::Component {
public:
    db::Text* t = nullptr;
    float updateFreq = 0.5f;
    float lastUpdate = 0.0f;

    void Fields(db::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // At most two decimals, no trailing zeros, no point for whole numbers ("60", "59.5").
    static std::string FormatRate(float rate);
};

} // namespace deepbreath
