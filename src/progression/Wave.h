#pragma once
// One authored wave of the level: a list of entries produced together when the sinking
// camera first passes the wave's height (Trigger), or passed without effect while a resumed
// run races past finished waves (Skip). A wave whose list is non-empty and does not begin
// with Flash is a stopping wave: the camera halts until its creatures are gone. Any other
// wave is pass-through: it fires as the camera passes and is never current or finished.
#include <vector>

#include <glm/glm.hpp>

#include "bubbles/BubbleGenerator.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "progression/EnemyType.h"

namespace deepbreath {

class Wave : public db::Component {
public:
    // A fixed spawn point: an offset from the bottom centre of the view at spawning time.
    struct SpecificSpawnRule {
        glm::vec3 pos{0.0f};
        void Fields(db::FieldVisitor& v) { db::Field(v, "pos", pos); }
    };

    std::vector<EnemyType> enemies;
    BubbleGenerator::FrequencySetting bubbleFrequency;
    bool finishDelay = false;
    bool debugRepeat = false;
    bool frogsFromBelow = false;
    std::vector<SpecificSpawnRule> specificSpawnRules;

    void Fields(db::FieldVisitor& v) override;

    bool Triggered() const { return triggered; }
    void SetTriggered(bool value) { triggered = value; }
    // Stopping waves halt the camera and become current; see the class comment.
    bool IsStopping() const;
    // Begins with Flash: a wave restart fires such waves again below the restart depth.
    bool StartsWithFlash() const;
    // The wave's depth: the world y of its object.
    float Depth() const { return GetTransform().Position().y; }

    // Produces every entry in this frame, in list order.
    void Trigger();
    // Marks the wave as passed and does nothing else.
    void Skip() { triggered = true; }

private:
    // The rule at entry `i`, or null when there are fewer rules.
    const SpecificSpawnRule* RuleAt(size_t i) const;

    bool triggered = false;
};

} // namespace deepbreath
