#pragma once
// Keeps an object on the left or right edge of the view, whatever the screen's shape.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace deepbreath {

class AnchorToScreenEdge : public db::Component {
public:
    enum class Mode { left = 0, right = 1 };
    Mode mode = Mode::left;
    float offset = 0.0f;

    void Update() override;
    void Fields(db::FieldVisitor& v) override;

private:
    // Apart from the check, so that the frame's usual case (nothing to move) needs none of
    // the room that placing takes.
    void Place(float x);
    // Where it was last put, and the placement stamp of its chain just after.
    float placedX = 0.0f;
    std::uint64_t placedStamp = 0; // 0: never placed (no stamp is 0)
};

} // namespace deepbreath

template <> struct db::EnumTraits<deepbreath::AnchorToScreenEdge::Mode> {
    static std::span<const db::EnumEntry> Entries();
};
