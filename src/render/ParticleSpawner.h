#pragma once
// A burst of particles where something crosses this trigger area: into the area on the way
// in, out of it on the way out.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/gfx/ParticleSystem.h"

namespace deepbreath {

class ParticleSpawner : public db::Component {
public:
    db::Ref<db::ParticleSystem> particles;
    db::Ref<db::Transform> rotateController;

    void Emit(const glm::vec3& pos, const glm::vec3& dir);
    void OnTriggerEnter(db::Collider& other) override;
    void OnTriggerExit(db::Collider& other) override;
    void Fields(db::FieldVisitor& v) override;
};

} // namespace deepbreath
