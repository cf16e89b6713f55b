#pragma once
// The events the event system delivers to the components of user-interface objects. A
// component takes part by also deriving from the handler interfaces it wants. Pointer
// events go to the object under the pointer or, when it has no handler for that event, to
// its nearest ancestor that has one; selection events go to the selected object.
#include <glm/vec2.hpp>

namespace db {

class GameObject;

struct PointerEventData {
    glm::vec2 position{0.0f};      // screen pixels, origin bottom-left
    glm::vec2 pressPosition{0.0f}; // where the current press began
    glm::vec2 delta{0.0f};         // movement since the previous frame
    GameObject* pointerEnter = nullptr; // the object hovered
    GameObject* pointerPress = nullptr; // the object that received the press
    bool dragging = false;
};

enum class MoveDirection { Left, Up, Right, Down, None };

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
class MoveHandler {
public:
    virtual ~MoveHandler() = default;
    virtual void OnMove(MoveDirection direction) = 0;
};
class SubmitHandler {
public:
    virtual ~SubmitHandler() = default;
    virtual void OnSubmit() = 0;
};
class CancelHandler {
public:
    virtual ~CancelHandler() = default;
    virtual void OnCancel() = 0;
};

} // namespace db
