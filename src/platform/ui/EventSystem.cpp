/*
 * Turns one frame of input into calls on the handler interfaces of user-interface components.
 * Update fills a UiInputState and passes it to Process, which handles the pointer first, then the
 * moves, submit and cancel of the current selection, and last refreshes the look of its scene's
 * selectables. The pointer part finds the topmost graphic, updates the hover chain and then tracks
 * press, drag and release. Hover, press and selection persist between frames, so the events of one
 * frame depend on what earlier ones left.
 */
#include "platform/ui/EventSystem.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiChanges.h"

namespace db {

namespace {
// The last system enabled takes this over, while Awake only fills it when empty. It is cleared on
// disable and in the destructor, so that Current() does not return a destroyed system.
EventSystem* current = nullptr;

// Calls f on every enabled H of the object; true when there was one. By index, since a
// handler may add components.
template <class H, class F> bool Execute(GameObject* object, F&& f) {
    if (!object) return false;
    bool handled = false;
    const auto& components = object->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (H* h = ComponentCast<H>(*c)) {
            f(*h);
            handled = true;
        }
    }
    return handled;
}

// The object itself or its nearest ancestor with an enabled H.
template <class H> GameObject* HandlerOf(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && ComponentCast<H>(*c)) return o;
    return nullptr;
}

// Only the nearest object with an enabled H gets the call, not the ancestors beyond it. That
// object is returned so that the caller can remember who took the event.
template <class H, class F> GameObject* ExecuteHierarchy(GameObject* object, F&& f) {
    GameObject* target = HandlerOf<H>(object);
    if (target) Execute<H>(target, f);
    return target;
}

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
    for (const GameObject* o = object; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// Topmost first: later siblings and children draw over earlier ones.
Graphic* HitInTree(GameObject& object, const glm::vec2& p) {
    // An inactive object or a disabled canvas cuts off its whole subtree. The later checks reject
    // only this object's own graphic, and the search then goes on to what lies beneath.
    if (!object.ActiveInHierarchy()) return nullptr;
    if (const Canvas* c = object.GetComponent<Canvas>(); c && !c->Enabled()) return nullptr;
    const auto& children = object.GetTransform().Children();
    for (size_t i = children.size(); i-- > 0;)
        if (Graphic* g = HitInTree(children[i]->Owner(), p)) return g;
    Graphic* g = object.GetComponent<Graphic>();
    if (!g || !g->raycastTarget || !g->Enabled()) return nullptr;
    const RectTransform* r = g->Rect();
    if (!r || !r->ContainsScreenPoint(p)) return nullptr;
    // Left until last because it walks up all the parents, which is needed only for a graphic that
    // contains the point.
    if (!CanvasGroup::EffectOn(object).blocksRaycasts) return nullptr;
    return g;
}

MoveDirection DirectionOf(float h, float v) {
    constexpr float kDeadZone = 0.5f;
    if (std::fabs(h) < kDeadZone && std::fabs(v) < kDeadZone) return MoveDirection::None;
    // The larger axis wins and a tie goes to the horizontal: (0.6, -0.8) is Down, (0.7, 0.7) is
    // Right.
    if (std::fabs(h) >= std::fabs(v)) return h > 0 ? MoveDirection::Right : MoveDirection::Left;
    return v > 0 ? MoveDirection::Up : MoveDirection::Down;
}
} // namespace

EventSystem* EventSystem::Current() { return current; }

void EventSystem::Fields(FieldVisitor& v) {
    Field(v, "firstSelectedGameObject", firstSelectedGameObject);
    Field(v, "sendNavigationEvents", sendNavigationEvents);
    Field(v, "horizontalAxis", horizontalAxis);
    Field(v, "verticalAxis", verticalAxis);
    Field(v, "submitButton", submitButton);
    Field(v, "cancelButton", cancelButton);
    Field(v, "inputActionsPerSecond", inputActionsPerSecond);
    Field(v, "repeatDelay", repeatDelay);
    Field(v, "dragThreshold", dragThreshold);
}

EventSystem::~EventSystem() {
    if (current == this) current = nullptr;
}

void EventSystem::Awake() {
    if (!current) current = this;
}

void EventSystem::OnEnable() { current = this; }

void EventSystem::OnDisable() {
    if (current == this) current = nullptr;
}

void EventSystem::Start() {
    // A selection made before Start is kept.
    if (GameObject* first = firstSelectedGameObject.Get(); first && !selected) SetSelectedGameObject(first);
}

void EventSystem::Update() {
    UiInputState in;
    in.pointerPosition = Input::PointerPosition();
    in.pointerHeld = Input::PointerHeld();
    in.pointerPressed = Input::PointerPressed();
    in.horizontal = Input::GetAxis(horizontalAxis, places.horizontal);
    in.vertical = Input::GetAxis(verticalAxis, places.vertical);
    in.submitDown = Input::GetButtonDown(submitButton, places.submit);
    in.cancelDown = Input::GetButtonDown(cancelButton, places.cancel);
    // Unscaled time, so that the repeat rate of held moves does not follow the game's time scale.
    Process(in, GetScene().GetTime().UnscaledDeltaTime());
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // OnDeselect and OnSelect may call back into this method; a nested change is dropped, so the
    // outer one finishes with a matching pair of calls.
    if (selecting) {
        Log::Warning("UI: selection changed while a selection change was being delivered; ignored");
        return;
    }
    GameObject* old = selected.Get();
    if (old == object) return;
    selecting = true;
    Execute<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
    // Changed between the two calls: OnDeselect still finds the old object selected, and OnSelect
    // finds the new one.
    selected = object;
    Execute<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
    selecting = false;
}

Graphic* EventSystem::Raycast(const glm::vec2& screenPoint) {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    static std::vector<Canvas*> canvases; // kept: no allocation per frame
    Canvas::SortedRootCanvases(*scene, canvases);
    // The canvases are sorted back to front, so the walk from the end meets the topmost first.
    for (size_t i = canvases.size(); i-- > 0;)
        if (Graphic* g = HitInTree(canvases[i]->GetGameObject(), screenPoint)) return g;
    return nullptr;
}

void EventSystem::Process(const UiInputState& input, float dt) {
    // The pointer goes first because a press can change the selection that navigation then acts
    // on.
    ProcessPointer(input);
    ProcessNavigation(input, dt);
    for (Selectable* s : Selectable::AllSelectables())
        if (&s->GetScene() == &GetScene()) s->RefreshLook();
}

void EventSystem::SetHovered(GameObject* object) {
    GameObject* old = hovered.Get();
    if (old == object) return;
    // Leave the old chain up to the common ancestor, then enter the new one from there.
    GameObject* common = nullptr;
    // Moving from child A to its sibling B under panel P makes P the common ancestor: A exits, B
    // enters and P hears nothing. Without a shared ancestor both chains are walked up to the root.
    for (GameObject* o = old; o && !common; o = o->Parent())
        if (IsAncestorOrSelf(o, object)) common = o;
    for (GameObject* o = old; o && o != common; o = o->Parent())
        Execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(pointer); });
    // Updated after the exits and before the enters, so that exit handlers still see the old
    // element in `pointerEnter`.
    hovered = object;
    pointer.pointerEnter = object;
    for (GameObject* o = object; o && o != common; o = o->Parent())
        Execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.OnPointerEnter(pointer); });
}

void EventSystem::ProcessPointer(const UiInputState& input) {
    // Elements may have been destroyed since the last frame: the references know.
    pointer.pointerEnter = hovered.Get();
    pointer.pointerPress = pressedObject.Get();
    pointer.delta = input.pointerPosition - lastPointer;
    pointer.position = input.pointerPosition;
    lastPointer = input.pointerPosition;
    // The element under a still pointer stays the same while the interface does; a press and
    // a release always look again, so that a click lands on what is there.
    const UiChanges::Stamp ui = UiChanges::Now();
    if (!hitKnown || hitScene != Scene::Current() || input.pointerPosition != hitPoint || !(ui == hitStamp) ||
        input.pointerPressed || input.pointerHeld != pointerWasHeld) {
        Graphic* hit = Raycast(input.pointerPosition);
        hitObject = hit ? &hit->GetGameObject() : nullptr;
        hitKnown = true;
        hitScene = Scene::Current();
        hitPoint = input.pointerPosition;
        // This stamp was taken before the raycast, so a change marked since then makes the next
        // frame look again.
        hitStamp = ui;
    }
    GameObject* over = hitObject;
    SetHovered(over);

    if (input.pointerPressed) {
        pointer.pressPosition = input.pointerPosition;
        pointer.dragging = false;
        // Pressing anything but the selection (or empty space) gives up the selection.
        if (HandlerOf<SelectHandler>(over) != selected.Get()) SetSelectedGameObject(nullptr);
        GameObject* pressed =
            ExecuteHierarchy<PointerDownHandler>(over, [&](PointerDownHandler& h) { h.OnPointerDown(pointer); });
        // With no down handler to take the press, the click handler's object is remembered, so
        // that the release can still become a click.
        if (!pressed) pressed = HandlerOf<PointerClickHandler>(over);
        pointer.pointerPress = pressed;
        pressedObject = pressed;
        // Looked up separately from the press, so a button inside a draggable parent can take the
        // press while the parent takes the drag.
        dragTarget = HandlerOf<DragHandler>(over);
    } else if (input.pointerHeld && pointerWasHeld) {
        if (GameObject* drag = dragTarget.Get()) {
            // Once set, `dragging` stays on until the release, even if the pointer returns. With a
            // threshold of 10, a move from (100, 100) to (106, 108) just reaches it. OnDrag is
            // sent for smaller moves too, so a handler that cares must check the flag.
            if (!pointer.dragging && glm::length(input.pointerPosition - pointer.pressPosition) >= dragThreshold)
                pointer.dragging = true;
            if (pointer.delta != glm::vec2(0.0f))
                Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(pointer); });
        }
    }

    if (!input.pointerHeld && pointerWasHeld) {
        GameObject* pressed = pointer.pointerPress;
        // The up call goes to the pressed object wherever the pointer is now; only the click needs
        // the pointer over it.
        Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(pointer); });
        // A click is a press and a release over the same element.
        if (pressed && HandlerOf<PointerClickHandler>(over) == pressed)
            Execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(pointer); });
        pointer.pointerPress = nullptr;
        pressedObject = nullptr;
        pointer.dragging = false;
        dragTarget = nullptr;
    }
    pointerWasHeld = input.pointerHeld;
}

void EventSystem::ProcessNavigation(const UiInputState& input, float dt) {
    if (!sendNavigationEvents) return;
    GameObject* target = selected.Get();
    MoveDirection dir = DirectionOf(input.horizontal, input.vertical);
    bool fire = false;
    if (dir == MoveDirection::None) {
        // Zero marks a return to neutral, so the next direction fires at once even if it equals
        // `lastMove`.
        movesInRow = 0;
    } else if (dir != lastMove || movesInRow == 0) {
        fire = true;
        movesInRow = 1;
        repeatTimer = repeatDelay;
    } else {
        // Held: the first repeat after the delay, then at the action rate.
        repeatTimer -= dt;
        if (repeatTimer <= 0.0f) {
            fire = true;
            ++movesInRow;
            // Adding to the timer keeps the overshoot: at 10 actions per second, a timer at -0.02
            // becomes 0.08. With a delay of 0.5, moves come at about 0, 0.5, 0.6 and 0.7 seconds,
            // at most one per call.
            repeatTimer += inputActionsPerSecond > 0 ? 1.0f / inputActionsPerSecond : repeatDelay;
        }
    }
    lastMove = dir;
    if (fire && target) Execute<MoveHandler>(target, [&](MoveHandler& h) { h.OnMove(dir); });
    // Read again before each event, as the handler just run may have changed the selection or
    // destroyed the object.
    target = selected.Get();
    if (input.submitDown && target) Execute<SubmitHandler>(target, [](SubmitHandler& h) { h.OnSubmit(); });
    target = selected.Get();
    if (input.cancelDown && target) Execute<CancelHandler>(target, [](CancelHandler& h) { h.OnCancel(); });
}

} // namespace db
