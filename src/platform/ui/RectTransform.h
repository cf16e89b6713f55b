#pragma once
// The layout of a user-interface element: a rectangle placed relative to its parent's
// rectangle by anchors (fractions of the parent), a pivot (a fraction of its own size) and
// offsets in canvas units. A root canvas's rectangle is the screen divided by the canvas
// scale, so anchored elements follow portrait and landscape screens alike. Rectangles are
// computed on demand from the hierarchy and need no GL; the transform's local x/y scale
// scales an element (and its subtree) about its pivot, and its turn about z turns the
// element and its subtree about the pivot when drawn and hit-tested (layout stays upright).
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace db {

class Canvas;

// An axis-aligned rectangle, origin bottom-left like screen space.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    // Position of the pivot relative to the anchors' reference point.
    glm::vec2 anchoredPosition{0.0f};
    // Size minus the size of the anchors' span: the plain size when both anchors coincide.
    glm::vec2 sizeDelta{100.0f, 100.0f};

    ~RectTransform() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Offsets of the lower-left and upper-right corners from their anchors.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(const glm::vec2& offset);
    void SetOffsetMax(const glm::vec2& offset);
    // Stretches the element over its parent with the given insets (0 = fill it exactly).
    void Stretch(const glm::vec2& insetMin = glm::vec2(0.0f), const glm::vec2& insetMax = glm::vec2(0.0f));
    void SetSize(const glm::vec2& size) { sizeDelta = size; }

    // The rectangle in its parent's canvas units, before this element's scale.
    UiRect LocalRect(const UiRect& parentRect) const;
    // The rectangle in screen pixels, after every ancestor's layout and scale.
    UiRect ScreenRect() const;
    // The canvas this element belongs to (its nearest ancestor canvas), or null.
    Canvas* GetCanvas() const;
    // A point of the upright layout where it shows after the turns of this element and its
    // ancestors, and back.
    bool Turned() const; // this element or an ancestor is turned
    glm::vec2 TurnedPoint(const glm::vec2& layoutPoint) const;
    glm::vec2 Upright(const glm::vec2& screenPoint) const;
    // Whether the point lies on the element as drawn.
    bool ContainsScreenPoint(const glm::vec2& screenPoint) const;

    // Product of the x/y scales of this element and its ancestors, times the canvas scale:
    // screen pixels per canvas unit here.
    glm::vec2 PixelScale() const;
};

} // namespace db
