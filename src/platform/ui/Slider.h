#pragma once
// A selectable that holds a value between `minValue` and `maxValue` (whole numbers when
// asked). Dragging with the pointer sets the value from the pointer's place along the
// slider; Left/Right (or Up/Down for a vertical slider) step it by a tenth of the range, or
// by 1 for whole numbers; the other two directions navigate. The fill and handle
// rectangles follow the value; `onValueChanged` runs with the new value on every change.
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace db {

class Slider : public Selectable, public DragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    UiEvent onValueChanged;

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    float Value() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnMove(MoveDirection direction) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const glm::vec2& screenPoint);
    bool Horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
};

template <> struct EnumTraits<Slider::Direction> { static std::span<const EnumEntry> Entries(); };

} // namespace db
