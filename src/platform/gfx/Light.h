#pragma once
// A point light: a position (its object's), a range in world units, an intensity and a
// colour. The renderer draws nothing for it by itself; the game packs enabled lights into
// its materials' light arrays.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace db {

class Light : public Component {
public:
    float range = 3.0f;
    float intensity = 1.0f;
    Color color = Color::White();

    // Enabled lights on active objects, in the order they were enabled.
    static const std::vector<Light*>& Active();

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

} // namespace db
