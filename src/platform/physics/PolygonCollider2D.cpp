/*
 * Turns a corner outline into shapes in the body's frame. BuildShapes maps the corners, merges
 * near-duplicates and makes the winding counter-clockwise, which the convexity test and the ear
 * clipping both rely on. A convex outline of up to eight corners goes out whole, anything else as
 * triangles. KeepShapeFields separately tracks whether the corners changed.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace db {

namespace {
float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Positive for counter-clockwise corners: the default square sums four crosses of 0.5, halved to
// 1.
float SignedArea(const std::vector<glm::vec2>& p) {
    float area = 0.0f;
    for (size_t i = 0, n = p.size(); i < n; ++i) area += Cross(p[i], p[(i + 1) % n]);
    return area * 0.5f;
}

// Corners closer than this merge; Box2D welds them anyway and rejects slivers.
constexpr float kWeld = 0.005f;
constexpr float kMinTriangleArea = 1e-5f;

// Straight corners fail too, so an outline with a corner in mid-edge gets triangulated.
bool IsConvexCounterClockwise(const std::vector<glm::vec2>& p) {
    for (size_t i = 0, n = p.size(); i < n; ++i)
        if (Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) <= 0.0f) return false;
    return true;
}

bool InsideTriangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& p) {
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

void AddPolygon(const glm::vec2* corners, int count, std::vector<ColliderShape>& out) {
    ColliderShape s;
    s.circle = false;
    s.count = count;
    for (int i = 0; i < count; ++i) s.points[i] = corners[i];
    out.push_back(s);
}

// Ear clipping of a counter-clockwise simple polygon.
void Triangulate(std::vector<glm::vec2> p, std::vector<ColliderShape>& out) {
    // Bounds the tries, so an outline where no corner qualifies still ends the loop.
    size_t guard = p.size() * p.size();
    size_t i = 0;
    while (p.size() > 3 && guard-- > 0) {
        size_t n = p.size();
        const glm::vec2& a = p[(i + n - 1) % n];
        const glm::vec2& b = p[i % n];
        const glm::vec2& c = p[(i + 1) % n];
        bool ear = Cross(b - a, c - b) > 0.0f;
        for (size_t k = 0; ear && k < n; ++k) {
            const glm::vec2& q = p[k];
            // Compared by value: InsideTriangle counts the border as inside, so the triangle's own
            // corners would rule out every ear.
            if (q == a || q == b || q == c) continue;
            if (InsideTriangle(a, b, c, q)) ear = false;
        }
        if (ear) {
            if (Cross(b - a, c - a) * 0.5f > kMinTriangleArea) {
                glm::vec2 t[3] = {a, b, c};
                AddPolygon(t, 3, out);
            }
            // The corner goes even when its triangle was too thin to emit. i stays, now naming the
            // next corner; the modulo wraps it.
            p.erase(p.begin() + static_cast<long>(i % n));
        } else {
            ++i;
        }
    }
    if (p.size() == 3 && SignedArea(p) > kMinTriangleArea) AddPolygon(p.data(), 3, out);
}
} // namespace

void PolygonCollider2D::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    Field(v, "points", points);
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody, std::vector<ColliderShape>& out) const {
    std::vector<glm::vec2> p;
    p.reserve(points.size());
    for (const glm::vec2& q : points) {
        glm::vec2 t = toBody.Apply(offset + q);
        // Measured from the last kept corner, after the transform, so scale counts.
        if (p.empty() || glm::length(t - p.back()) > kWeld) p.push_back(t);
    }
    while (p.size() > 1 && glm::length(p.front() - p.back()) <= kWeld) p.pop_back();
    if (p.size() < 3 || std::fabs(SignedArea(p)) <= kMinTriangleArea) return;
    // A mirroring transform flips the winding as well, hence the test on mapped corners.
    if (SignedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
    if (p.size() <= 8 && IsConvexCounterClockwise(p)) {
        AddPolygon(p.data(), static_cast<int>(p.size()), out);
        return;
    }
    Triangulate(std::move(p), out);
}

bool PolygonCollider2D::KeepShapeFields() {
    bool same = points.size() == keptPoints.size();
    for (size_t i = 0; same && i < points.size(); ++i)
        same = SameBits(points[i], keptPoints[i]);
    // The copy becomes the baseline for the next call, so one edit reports false only once.
    if (!same) keptPoints = points;
    return same;
}

} // namespace db
