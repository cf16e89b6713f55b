/*
 * Lays out interface rectangles from anchors, offsets and pivots. ScreenRect climbs recursively to
 * the root canvas and works its way back down, switching between canvas units and pixels by
 * PixelScale; nothing is cached, so each call sees the current values. Rotation stays out of the
 * layout: rectangles are always upright, and TurnedPoint and Upright carry points to and from the
 * turned picture.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiChanges.h"

namespace db {

// A scene torn down without callbacks must not leave the element listed as shown.
RectTransform::~RectTransform() { UiChanges::Hidden(*this); }
void RectTransform::OnEnable() { UiChanges::Shown(*this); }
void RectTransform::OnDisable() { UiChanges::Hidden(*this); }

void RectTransform::Fields(FieldVisitor& v) {
    Field(v, "anchorMin", anchorMin);
    Field(v, "anchorMax", anchorMax);
    Field(v, "pivot", pivot);
    Field(v, "anchoredPosition", anchoredPosition);
    Field(v, "sizeDelta", sizeDelta);
}

// Offsets are the rectangle's corners measured from the anchors. With pivot 0.5, position 10 and
// size 100 they are -40 and 60.
glm::vec2 RectTransform::OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
glm::vec2 RectTransform::OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }

// Moves the lower corner and leaves the upper one in place. From offsets -40 and 60 with pivot
// 0.5, setting -60 gives change -20, size 120 and position 0, so the upper offset is still 60.
void RectTransform::SetOffsetMin(const glm::vec2& offset) {
    glm::vec2 change = offset - OffsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(const glm::vec2& offset) {
    glm::vec2 change = offset - OffsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

void RectTransform::Stretch(const glm::vec2& insetMin, const glm::vec2& insetMax) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    SetOffsetMin(insetMin);
    // Insets count inwards, while the upper offset counts outwards, hence the minus: insets of 10
    // in a parent 200 wide give 10 to 190.
    SetOffsetMax(-insetMax);
}

UiRect RectTransform::LocalRect(const UiRect& parentRect) const {
    glm::vec2 lo = parentRect.min + anchorMin * parentRect.size;
    glm::vec2 hi = parentRect.min + anchorMax * parentRect.size;
    // With both anchors at one point sizeDelta is the whole size; with anchors apart it is added
    // to the stretch between them, and a negative value shrinks it.
    glm::vec2 size = hi - lo + sizeDelta;
    glm::vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
    return {pivotPoint - pivot * size, size};
}

namespace {
// The nearest ancestor's rectangle component, skipping objects that have none.
const RectTransform* ParentRect(const RectTransform& r) {
    for (GameObject* o = r.GetGameObject().Parent(); o; o = o->Parent())
        if (const auto* p = o->GetComponent<RectTransform>()) return p;
    return nullptr;
}

glm::vec2 Scale2D(const RectTransform& r) { return glm::vec2(r.GetTransform().LocalScale()); }
} // namespace

UiRect RectTransform::ScreenRect() const {
    // A root canvas covers the screen; everything else is laid out in its parent's
    // rectangle (in screen pixels) with offsets in canvas units.
    if (const Canvas* c = GetGameObject().GetComponent<Canvas>(); c && c->IsRootCanvas()) {
        UiRect screen{glm::vec2(0.0f), Canvas::ScreenSize()};
        glm::vec2 s = Scale2D(*this);
        // Scaling keeps the pivot fixed: a screen 1000 wide with pivot 0.5 and scale 0.5 covers
        // 250 to 750.
        glm::vec2 pivotPoint = screen.min + pivot * screen.size;
        return {pivotPoint - pivot * screen.size * s, screen.size * s};
    }
    const RectTransform* parent = ParentRect(*this);
    if (!parent) {
        UiRect local = LocalRect({glm::vec2(0.0f), Canvas::ScreenSize()});
        return local;
    }
    UiRect parentRect = parent->ScreenRect();
    glm::vec2 unit = parent->PixelScale(); // pixels per canvas unit inside the parent
    // The parent's rectangle already contains its scale, so it is divided out before the offsets
    // are added. At 2 pixels per unit, a parent from 400 to 1200 becomes 200 to 600, and an offset
    // of 50 ends up as 100 pixels.
    UiRect inUnits{parentRect.min / unit, parentRect.size / unit};
    UiRect local = LocalRect(inUnits);
    glm::vec2 s = Scale2D(*this);
    glm::vec2 pivotPoint = local.min + pivot * local.size;
    UiRect scaled{pivotPoint - pivot * local.size * s, local.size * s};
    return {scaled.min * unit, scaled.size * unit};
}

namespace {
// The turn about z in radians, for the 2D rotations the interface uses.
float TurnOf(const RectTransform& r) {
    const glm::quat& q = r.GetTransform().LocalRotation();
    // A quaternion holds half the angle: for a quarter turn z and w are equal, atan2 gives 45
    // degrees, doubled to 90. The identity returns exactly 0, which callers compare against to
    // skip unturned elements.
    return q.w == 1.0f ? 0.0f : 2.0f * std::atan2(q.z, q.w);
}

glm::vec2 Turn(const glm::vec2& p, const glm::vec2& about, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    glm::vec2 d = p - about;
    return about + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
}

glm::vec2 PivotOnScreen(const RectTransform& r) {
    UiRect rect = r.ScreenRect();
    return rect.min + r.pivot * rect.size;
}
} // namespace

bool RectTransform::Turned() const {
    for (const RectTransform* r = this; r; r = ParentRect(*r))
        if (TurnOf(*r) != 0.0f) return true;
    return false;
}

glm::vec2 RectTransform::TurnedPoint(const glm::vec2& layoutPoint) const {
    // Innermost first: each turn is about that element's pivot in the upright layout.
    glm::vec2 p = layoutPoint;
    for (const RectTransform* r = this; r; r = ParentRect(*r))
        if (float a = TurnOf(*r); a != 0.0f) p = Turn(p, PivotOnScreen(*r), a);
    return p;
}

glm::vec2 RectTransform::Upright(const glm::vec2& screenPoint) const {
    // The inverse: outermost first. The chains are short, so a small fixed list will do.
    const RectTransform* chain[32];
    int n = 0;
    for (const RectTransform* r = this; r && n < 32; r = ParentRect(*r)) chain[n++] = r;
    glm::vec2 p = screenPoint;
    // Turning by a about the child and then by b about the parent is undone by -b about the parent
    // first, then -a about the child.
    for (int i = n - 1; i >= 0; --i)
        if (float a = TurnOf(*chain[i]); a != 0.0f) p = Turn(p, PivotOnScreen(*chain[i]), -a);
    return p;
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screenPoint) const {
    return ScreenRect().Contains(Turned() ? Upright(screenPoint) : screenPoint);
}

Canvas* RectTransform::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

glm::vec2 RectTransform::PixelScale() const {
    glm::vec2 s{1.0f};
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent()) {
        if (o->GetComponent<RectTransform>()) s *= glm::vec2(o->GetTransform().LocalScale());
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) return s * c->ScaleFactor();
    }
    return s;
}

} // namespace db
