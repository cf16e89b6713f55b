#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace db {

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorld() const {
    return parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition = parent ? parent->InverseTransformPoint(p) : p;
}

void Transform::SetPosition2D(const glm::vec2& p) { SetPosition({p, Position().z}); }

glm::quat Transform::Rotation() const {
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    localRotation = parent ? glm::inverse(parent->Rotation()) * q : q;
}

glm::vec3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(FromEuler(d)); }
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { localRotation = FromEuler(d); }

glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }

void Transform::SetUp(const glm::vec3& d) {
    if (glm::length(glm::vec2(d)) < 1e-6f) {
        SetRotation(glm::quat(1, 0, 0, 0));
        return;
    }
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
    glm::vec3 q = localPosition + localRotation * (localScale * p);
    return parent ? parent->TransformPoint(q) : q;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    glm::vec3 q = parent ? parent->InverseTransformPoint(p) : p;
    return (glm::inverse(localRotation) * (q - localPosition)) / localScale;
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }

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
    if (newParent == parent || (newParent && newParent->IsChildOf(*this))) return;
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    owner.DetachFromParent();
    parent = newParent;
    owner.AttachToParent();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                      safeDiv(worldScale.z, parentScale.z)};
    }
}

} // namespace db
