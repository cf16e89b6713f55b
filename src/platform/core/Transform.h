#pragma once
// Placement of a game object: local position, rotation (quaternion) and scale relative to
// its parent, and the world placement derived from them. The hierarchy lives here: a
// transform's children are the transforms of its child objects, in insertion order.
// Positions are 3D so that z can order sprites, but the game moves in x and y.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace db {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return owner; }

    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& p) { localPosition = p; }
    void SetLocalPosition(const glm::vec2& p) { localPosition = {p, localPosition.z}; }
    void SetLocalRotation(const glm::quat& q) { localRotation = q; }
    void SetLocalScale(const glm::vec3& s) { localScale = s; }

    glm::vec3 Position() const;
    glm::vec2 Position2D() const { return glm::vec2(Position()); }
    void SetPosition(const glm::vec3& p);
    // Moves in x and y and keeps the current z.
    void SetPosition2D(const glm::vec2& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 LossyScale() const;

    // Degrees; z is the 2D turn.
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Up() const;
    glm::vec3 Right() const;
    // Turn about z so that the axis points along the direction (identity for zero).
    void SetUp(const glm::vec3& direction);
    void SetRight(const glm::vec3& direction);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }

    Transform* Parent() const { return parent; }
    const std::vector<Transform*>& Children() const { return children; }
    size_t ChildCount() const { return children.size(); }
    Transform* Child(size_t i) const { return children[i]; }
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    // Keeps the world placement when asked to (the usual case), else the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int SiblingIndex() const;

private:
    friend class GameObject; // keeps the child lists and the scene's roots in step
    friend class Scene;
    GameObject& owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
};

} // namespace db
