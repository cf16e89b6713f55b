/*
 * Keeps each transform's place as local position, rotation and scale, and derives world values by
 * walking up the parent chain. Composed world matrices, positions and rotations are stored in the
 * transform with the shared clock's value at that moment. World-space setters go the other way:
 * they convert the value into the parent's space, store it as local and then call Touch or
 * TouchPlace. Reparenting combines both, reading world values under the old parent and writing
 * them back under the new one.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace db {

// Built column by column: the same values as translate * rotate * scale, without the
// products by zeros and ones.
glm::mat4 Transform::LocalMatrix() const {
    const glm::mat3 r = glm::mat3_cast(localRotation);
    return glm::mat4(glm::vec4(r[0] * localScale.x, 0.0f), glm::vec4(r[1] * localScale.y, 0.0f),
                     glm::vec4(r[2] * localScale.z, 0.0f), glm::vec4(localPosition, 1.0f));
}

namespace {
// a * b for matrices whose last row is (0, 0, 0, 1): the terms a full product adds for that
// row are exact zeros, so the result is the same, in the same order of sums.
glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 m;
    for (int j = 0; j < 3; ++j) m[j] = a[0] * b[j][0] + a[1] * b[j][1] + a[2] * b[j][2];
    // The bare a[3] stands for b[3][3] being 1; the first three columns have 0 there, so they take
    // no translation.
    m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return m;
}
} // namespace

std::uint64_t Transform::clock = 0;

// The returned reference is to the stored matrix, so a later recomposition changes what a caller
// holding it sees.
const glm::mat4& Transform::ComposedWorld() const {
    world = parent ? AffineProduct(parent->LocalToWorld(), LocalMatrix()) : LocalMatrix();
    worldAt = clock;
    return world;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

// Needs a parent, which it dereferences unchecked.
glm::vec3 Transform::ParentedPosition() const {
    position = parent->TransformPoint(localPosition);
    positionAt = clock;
    return position;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition = parent ? parent->InverseTransformPoint(p) : p;
    TouchPlace();
}

void Transform::SetPosition2D(const glm::vec2& p) { SetPosition({p, Position().z}); }

glm::quat Transform::ParentedRotation() const {
    rotation = parent->Rotation() * localRotation;
    rotationAt = clock;
    return rotation;
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent * local, so the parent's inverse must multiply from the left;
    // quaternion products do not commute.
    localRotation = parent ? glm::inverse(parent->Rotation()) * q : q;
    Touch();
}

// Multiplies per axis and ignores rotation: under a parent scaled (2, 1, 1), a child turned 90
// degrees about z still reports the 2 on x.
glm::vec3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(FromEuler(d)); }
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(FromEuler(d)); }

glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }

void Transform::SetUp(const glm::vec3& d) {
    if (glm::length(glm::vec2(d)) < 1e-6f) {
        SetRotation(glm::quat(1, 0, 0, 0));
        return;
    }
    // The angle turns +y onto d, ignoring d.z: for d = (1, 0, 0), atan2(-1, 0) gives -90 degrees.
    SetRotation(RotationZ(std::atan2(-d.x, d.y) * kRad2Deg));
}

void Transform::SetRight(const glm::vec3& d) {
    if (glm::length(glm::vec2(d)) < 1e-6f) {
        SetRotation(glm::quat(1, 0, 0, 0));
        return;
    }
    SetRotation(RotationZ(std::atan2(d.y, d.x) * kRad2Deg));
}

// Scale, turn and move up the parent chain, one level at a time: the same as the world
// matrix, without building and multiplying (or inverting) 4x4 matrices on every call.
glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // With scale 2, a 90 degree turn about z and position (5, 0, 0), the point (1, 0, 0) becomes
    // (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
    glm::vec3 q = localPosition + localRotation * (localScale * p);
    return parent ? parent->TransformPoint(q) : q;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    glm::vec3 q = parent ? parent->InverseTransformPoint(p) : p;
    // The inverse depends on the local rotation alone, so it is checked against this transform's
    // own stamp and not the shared clock.
    if (inverseRotationAt != changedAt) {
        inverseRotation = glm::inverse(localRotation);
        inverseRotationAt = changedAt;
    }
    return (inverseRotation * (q - localPosition)) / localScale;
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }

// Takes the first child matching each name and never backtracks: if only the second of two "arm"
// children has a "hand", "arm/hand" gives null. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : at->children)
            if (c->owner.Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

// A transform counts as its own child, which SetParent relies on to refuse itself as parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!parent) return 0;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Hanging a transform below itself or a descendant would close a loop, and the walks up the
    // chain would never end.
    if (newParent == parent || (newParent && newParent->IsChildOf(*this))) return;
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    // Detaching runs while parent still names the old one, attaching once it names the new one.
    owner.DetachFromParent();
    parent = newParent;
    owner.AttachToParent();
    TouchPlace();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 is stored as 3; under a parent scale of 0
        // it stays 6.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                      safeDiv(worldScale.z, parentScale.z)};
        Touch();
    }
}

} // namespace db
