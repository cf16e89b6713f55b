/*
 * Aims and plays one shared particle system whenever a collider enters or leaves the trigger,
 * taking place and direction from that collider's transform.
 */
#include "render/ParticleSpawner.h"

#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"

namespace deepbreath {

void ParticleSpawner::Fields(db::FieldVisitor& v) {
    db::Field(v, "particles", particles);
    db::Field(v, "rotateController", rotateController);
}

void ParticleSpawner::OnTriggerEnter(db::Collider& other) {
    const db::Transform& t = other.GetTransform();
    Emit(t.Position(), -t.Up());
}

void ParticleSpawner::OnTriggerExit(db::Collider& other) {
    const db::Transform& t = other.GetTransform();
    Emit(t.Position(), t.Up());
}

void ParticleSpawner::Emit(const glm::vec3& pos, const glm::vec3& dir) {
    if (db::Transform* controller = rotateController.Get()) {
        // Starts one length of dir behind the crossing point: for a crossing at the origin with
        // dir (0, -1, 0) the controller sits at (0, 1, 0), facing down.
        controller->SetPosition(pos - dir);
        controller->SetUp(dir);
    }
    if (db::ParticleSystem* p = particles.Get()) p->Play();
}

} // namespace deepbreath
