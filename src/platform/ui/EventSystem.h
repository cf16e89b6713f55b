#pragma once
// The one place that turns input into user-interface events. Every frame it finds the
// topmost drawn element under the pointer (canvases by sorting order, then drawing order;
// canvas groups that do not block raycasts let the pointer through) and sends pointer
// enter/exit, down, up, click and drag; it moves the selection between selectables with
// the "Horizontal"/"Vertical" axes (with a repeat delay), sends "Submit" and "Cancel" to
// the selected object, and delivers select/deselect when the selection changes. Menus keep
// working while the game is paused: it runs on real (unscaled) time. The hit test is done
// again only when the pointer moved, went down or up, or the interface changed (UiChanges).
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiChanges.h"
#include "platform/ui/UiEventHandlers.h"

namespace db {

class Graphic;

// One frame of the input the event system reacts to.
struct UiInputState {
    glm::vec2 pointerPosition{0.0f};
    bool pointerHeld = false;
    bool pointerPressed = false; // went down this frame
    float horizontal = 0.0f;     // -1..1
    float vertical = 0.0f;
    bool submitDown = false;
    bool cancelDown = false;
};

class EventSystem : public Component {
public:
    Ref<GameObject> firstSelectedGameObject;
    bool sendNavigationEvents = true;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    float inputActionsPerSecond = 10.0f;
    float repeatDelay = 0.5f;
    float dragThreshold = 10.0f; // pixels

    static EventSystem* Current();

    ~EventSystem() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    GameObject* CurrentSelectedGameObject() const { return selected.Get(); }
    void SetSelectedGameObject(GameObject* object);
    // True while select/deselect events of a selection change are being delivered.
    bool AlreadySelecting() const { return selecting; }
    // The object hovered by the pointer after the last frame's processing.
    GameObject* PointerEnterObject() const { return hovered.Get(); }
    bool IsPointerOverGameObject() const { return hovered.Get() != nullptr; }

    // The topmost drawn graphic that can be hit at the screen point, or null.
    static Graphic* Raycast(const glm::vec2& screenPoint);

    // One frame of processing with the given input (Update reads db::Input).
    void Process(const UiInputState& input, float unscaledDeltaTime);

private:
    void ProcessPointer(const UiInputState& input);
    void ProcessNavigation(const UiInputState& input, float dt);
    void SetHovered(GameObject* object);

    // The last hit test, kept while the pointer and the interface stay as they were.
    bool hitKnown = false;
    const Scene* hitScene = nullptr;
    glm::vec2 hitPoint{0.0f};
    UiChanges::Stamp hitStamp;
    GameObject* hitObject = nullptr;

    // Where the input system keeps the four actions read every frame.
    struct ActionPlaces {
        std::size_t horizontal = 0, vertical = 0, submit = 0, cancel = 0;
    } places;

    Ref<GameObject> selected;
    Ref<GameObject> hovered;
    Ref<GameObject> pressedObject;
    Ref<GameObject> dragTarget;
    PointerEventData pointer;
    glm::vec2 lastPointer{0.0f};
    bool pointerWasHeld = false;
    bool selecting = false;
    MoveDirection lastMove = MoveDirection::None;
    float repeatTimer = 0.0f;
    int movesInRow = 0;
};

} // namespace db
