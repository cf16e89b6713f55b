/*
 * The pointer, the direction keys and the public setters all end in Set, which limits and rounds
 * the value, stores it, moves the fill and handle through UpdateVisuals and then runs the
 * listeners if asked. SetFromPointer turns a screen point into a fraction of the track, while
 * OnMove adds or subtracts a step. Writing the value field directly moves nothing on screen until
 * the next Set.
 */
#include "platform/ui/Slider.h"
#include "platform/ui/UiChanges.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace db {

namespace {
constexpr EnumEntry kDirections[] = {
    {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
}

std::span<const EnumEntry> EnumTraits<Slider::Direction>::Entries() { return kDirections; }

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    Field(v, "fillRect", fillRect);
    Field(v, "handleRect", handleRect);
    Field(v, "direction", direction);
    Field(v, "minValue", minValue);
    Field(v, "maxValue", maxValue);
    Field(v, "wholeNumbers", wholeNumbers);
    Field(v, "value", value);
    Field(v, "onValueChanged", onValueChanged.persistentCalls);
}

// Brings the starting value into range and places the fill and handle, without running listeners.
void Slider::Awake() { Set(value, false); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
    // Equal limits leave no range to divide by.
    if (maxValue == minValue) return 0.0f;
    return InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

void Slider::Set(float v, bool notify) {
    // The limits may be given in either order, but std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float next = std::clamp(v, lo, hi);
    if (wholeNumbers) next = std::round(next);
    bool changed = next != value;
    // Stored and shown before the listeners run, so they see the new state. A listener that sets
    // the same value again ends there, because nothing has changed.
    value = next;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    int axis = Horizontal() ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        // The fill spans from the slider's start to the value.
        glm::vec2 lo = fill->anchorMin, hi = fill->anchorMax;
        // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The anchors on the other
        // axis keep their values.
        if (Reversed()) {
            lo[axis] = 1.0f - t;
            hi[axis] = 1.0f;
        } else {
            lo[axis] = 0.0f;
            hi[axis] = t;
        }
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = Reversed() ? 1.0f - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
    UiChanges::Mark(); // the handle may have left the pointer or come under it
}

void Slider::SetFromPointer(const glm::vec2& screenPoint) {
    // Measured against the area the handle moves in (the handle's parent), else the slider.
    const RectTransform* area = GetComponent<RectTransform>();
    if (const RectTransform* handle = handleRect.Get())
        if (GameObject* parent = handle->GetGameObject().Parent())
            if (const auto* r = parent->GetComponent<RectTransform>()) area = r;
    if (!area) return;
    UiRect r = area->ScreenRect();
    int axis = Horizontal() ? 0 : 1;
    if (r.size[axis] <= 0.0f) return;
    // On a track starting at x = 100 and 200 wide, a pointer at 150 gives 0.25. Right to left that
    // becomes 0.75, or 7.5 in a range of 0 to 10.
    float t = Clamp01((screenPoint[axis] - r.min[axis]) / r.size[axis]);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnMove(MoveDirection d) {
    // An unusable slider passes all four directions on, so navigation can still leave it.
    if (!IsInteractable()) {
        Selectable::OnMove(d);
        return;
    }
    bool horizontal = Horizontal();
    bool along = horizontal ? (d == MoveDirection::Left || d == MoveDirection::Right)
                            : (d == MoveDirection::Up || d == MoveDirection::Down);
    if (!along) {
        Selectable::OnMove(d);
        return;
    }
    float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    bool increase = d == MoveDirection::Right || d == MoveDirection::Up;
    // The step follows the screen: on a right-to-left slider, Right moves the handle right and so
    // lowers the fraction.
    if (Reversed()) increase = !increase;
    SetValue(value + (increase ? step : -step));
}

} // namespace db
