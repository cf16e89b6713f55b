#pragma once
// Placement of a game object: local position, rotation (quaternion) and scale relative to
// its parent, and the world placement derived from them. The hierarchy lives here: a
// transform's children are the transforms of its child objects, in insertion order.
// Positions are 3D so that z can order sprites, but the game moves in x and y.
// Every change of a local placement or a parent is stamped, so a world matrix, position or
// rotation already worked out is reused until the transform or one of its parents changes (a
// position outlasts the transform's own turn and scale), and callers can tell whether
// anything that places an object has changed since they last looked.
#include <cstdint>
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
    void SetLocalPosition(const glm::vec3& p) {
        localPosition = p;
        TouchPlace();
    }
    void SetLocalPosition(const glm::vec2& p) {
        localPosition = {p, localPosition.z};
        TouchPlace();
    }
    void SetLocalRotation(const glm::quat& q) {
        localRotation = q;
        Touch();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale = s;
        Touch();
    }
    // The stamp of the latest change to this transform or any of its parents; it rises
    // with every change, so an unchanged value means the world placement is the same.
    std::uint64_t ChainStamp() const {
        std::uint64_t latest = changedAt;
        for (const Transform* t = parent; t; t = t->parent) latest = latest < t->changedAt ? t->changedAt : latest;
        return latest;
    }
    // The clock now: every change made so far is stamped no later, every one to come later, so
    // it serves UnchangedSince as ChainStamp() would, without walking the chain.
    static std::uint64_t Now() { return clock; }
    // The stamp of the latest change to this transform alone (its placement or its parent).
    std::uint64_t ChangeStamp() const { return changedAt; }
    // Whether neither this transform nor any of its parents has changed since the clock read
    // `at`: ChainStamp() <= at, without going on up the chain once a change is found.
    bool UnchangedSince(std::uint64_t at) const {
        for (const Transform* t = this; t; t = t->parent)
            if (t->changedAt > at) return false;
        return true;
    }

    glm::vec3 Position() const {
        if (!parent) return localPosition;
        // A transform's own turn and scale place its children, not itself.
        if (placedAt <= positionAt && parent->UnchangedSince(positionAt)) return position;
        return ParentedPosition();
    }
    glm::vec2 Position2D() const { return glm::vec2(Position()); }
    void SetPosition(const glm::vec3& p);
    // Moves in x and y and keeps the current z.
    void SetPosition2D(const glm::vec2& p);
    glm::quat Rotation() const {
        if (!parent) return localRotation;
        if (UnchangedSince(rotationAt)) return rotation;
        return ParentedRotation();
    }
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
    // The world matrix as kept: it follows the transform's later changes.
    const glm::mat4& LocalToWorld() const {
        if (UnchangedSince(worldAt)) return world;
        return ComposedWorld();
    }
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }

    Transform* Parent() const { return parent; }
    const std::vector<Transform*>& Children() const { return children; }
    size_t ChildCount() const { return children.size(); }
    Transform* Child(size_t i) const { return children[i]; }
    // Room for `count` children, for objects that take children in play (attaching then
    // does not allocate).
    void ReserveChildren(size_t count) { children.reserve(count); }
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    // Keeps the world placement when asked to (the usual case), else the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int SiblingIndex() const;

private:
    friend class GameObject; // keeps the child lists and the scene's roots in step
    friend class Scene;
    void Touch() { changedAt = ++clock; }
    // A change that moves the transform itself: of its local position or its parent.
    void TouchPlace() {
        Touch();
        placedAt = changedAt;
    }
    // Works the position out again from the parent, and keeps it.
    glm::vec3 ParentedPosition() const;
    // Likewise for the rotation.
    glm::quat ParentedRotation() const;
    // Works the world matrix out again and keeps it: a chain of parents is read in place
    // (each kept or worked out again itself), not copied up level by level.
    const glm::mat4& ComposedWorld() const;

    static std::uint64_t clock; // the game's transforms live on one thread
    GameObject& owner;
    Transform* parent = nullptr;
    std::uint64_t changedAt = ++clock;
    std::uint64_t placedAt = changedAt; // the latest of those changes that moved it (TouchPlace)
    mutable std::uint64_t worldAt = 0; // the clock when `world` was worked out; 0: never (no stamp is 0)
    mutable glm::mat4 world{1.0f};
    mutable std::uint64_t positionAt = 0; // likewise for `position`
    mutable glm::vec3 position{0.0f};
    mutable std::uint64_t rotationAt = 0; // likewise for `rotation`
    mutable glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The local rotation's inverse, kept since the change stamped `inverseRotationAt`: points
    // are brought into a transform's space many times a frame (the camera's among them),
    // while it turns at most once.
    mutable std::uint64_t inverseRotationAt = 0;
    mutable glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Transform*> children;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
};

} // namespace db
