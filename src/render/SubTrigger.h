#pragma once
// An extra trigger area of a jellyfish: what overlaps it counts as overlapping the host.
#include "creatures/Jelly.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace deepbreath {

class SubTrigger : public db::Component {
public:
    db::Ref<Jelly> host;

    void OnTriggerStay(db::Collider& other) override {
        if (Jelly* h = host.Get()) h->HandleOverlap(other);
    }
    void Fields(db::FieldVisitor& v) override;
};

} // namespace deepbreath
