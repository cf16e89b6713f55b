/*
 * The pointer and selection handlers each change one of the flags hovered, pressed and
 * hasSelection, then call RefreshLook, which asks State which look wins and passes the matching
 * colour to the target graphic. State depends on IsInteractable, which combines the element's own
 * flag with the canvas groups above it. Enabled elements sit in one static list of plain pointers:
 * OnEnable adds to it, OnDisable and the destructor take out, and Find scans it for the
 * best-placed neighbour. OnMove hands the selection to whatever Find returns.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiChanges.h"

namespace db {

namespace {
// The numbers follow the declaration order of Navigation::Mode, so a change to that enum has to be
// made here as well.
constexpr EnumEntry kModes[] = {
    {"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Automatic", 3}, {"Explicit", 4}};
constexpr EnumEntry kTransitions[] = {{"None", 0}, {"ColorTint", 1}};

// Unit step on the screen, where y grows upwards. None gives the zero vector, which Find takes as
// no direction.
glm::vec2 DirectionVector(MoveDirection d) {
    switch (d) {
    case MoveDirection::Left: return {-1, 0};
    case MoveDirection::Right: return {1, 0};
    case MoveDirection::Up: return {0, 1};
    case MoveDirection::Down: return {0, -1};
    case MoveDirection::None: break;
    }
    return {0, 0};
}
} // namespace

std::span<const EnumEntry> EnumTraits<Navigation::Mode>::Entries() { return kModes; }
std::span<const EnumEntry> EnumTraits<SelectionTransition>::Entries() { return kTransitions; }

void ColorBlock::Fields(FieldVisitor& v) {
    Field(v, "normalColor", normalColor);
    Field(v, "highlightedColor", highlightedColor);
    Field(v, "pressedColor", pressedColor);
    Field(v, "selectedColor", selectedColor);
    Field(v, "disabledColor", disabledColor);
    Field(v, "colorMultiplier", colorMultiplier);
}

void Navigation::Fields(FieldVisitor& v) {
    Field(v, "mode", mode);
    Field(v, "selectOnUp", selectOnUp);
    Field(v, "selectOnDown", selectOnDown);
    Field(v, "selectOnLeft", selectOnLeft);
    Field(v, "selectOnRight", selectOnRight);
}

// Built on first use, so the list exists before the first selectable needs it, whatever the order
// in which static objects are initialised.
std::vector<Selectable*>& Selectable::Live() {
    static std::vector<Selectable*> live;
    return live;
}

const std::vector<Selectable*>& Selectable::AllSelectables() { return Live(); }

std::size_t& Selectable::Made() {
    static std::size_t made = 0;
    return made;
}

Selectable::Selectable() {
    // Room in the live list for every selectable there is, enabled or not, so that a panel
    // opening in play (its buttons enabled at once) does not grow it.
    std::vector<Selectable*>& live = Live();
    // The test itself counts this object in. Doubling keeps growth rare: the first object asks for
    // room for 2, the third finds 2 < 3 and asks for 6.
    if (live.capacity() < ++Made()) live.reserve(2 * Made());
    // Likewise the groups above it, looked up as it first shows: interfaces nest a few.
    constexpr std::size_t kUsualGroups = 4;
    groups.reserve(kUsualGroups);
}

Selectable::~Selectable() {
    --Made();
    // The list holds plain pointers, so this one must be gone before the memory is. If OnDisable
    // already took it out, the erase removes nothing.
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Selectable::Fields(FieldVisitor& v) {
    Field(v, "interactable", interactable);
    Field(v, "transition", transition);
    Field(v, "targetGraphic", targetGraphic);
    Field(v, "colors", colors);
    Field(v, "navigation", navigation);
}

void Selectable::OnEnable() {
    Live().push_back(this);
    RefreshLook();
}

void Selectable::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // OnEnable draws its look from these same flags, so an element disabled while held would
    // otherwise come back looking pressed.
    hovered = pressed = hasSelection = false;
    // Hidden with the selection: the event system lets go of it (and deselects it).
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &GetGameObject())
        es->SetSelectedGameObject(nullptr);
    RefreshLook();
}

bool Selectable::IsInteractable() const { return interactable && GroupsAllowInteraction(); }

bool Selectable::GroupsAllowInteraction() const {
    const std::uint64_t marks = UiChanges::Marks();
    const std::uint64_t chain = GetTransform().ChainStamp();
    // The stored groups are plain pointers, so they are looked up again before use as soon as
    // either stamp differs.
    if (marks != groupsMarks || chain != groupsChain) {
        CanvasGroup::GroupsOn(GetGameObject(), groups);
        groupsMarks = marks;
        groupsChain = chain;
    }
    return CanvasGroup::EffectOf(groups).interactable;
}

bool Selectable::IsSelected() const { return hasSelection; }

// The order of the tests is the ranking: an element that is held, selected and hovered shows
// Pressed, then Selected once released. Disabled hides the other states without clearing their
// flags.
SelectionState Selectable::State() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed) return SelectionState::Pressed;
    if (IsSelected()) return SelectionState::Selected;
    if (hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    // Components are only ever added to an object, so the first graphic found stays the
    // first; while there is none, it is looked for again once components were added.
    const std::size_t components = GetGameObject().Components().size();
    if (!ownGraphic && components != componentsSeen) {
        ownGraphic = GetComponent<Graphic>();
        // Stored even when no graphic was found, so that an object without one is not searched
        // again at every refresh.
        componentsSeen = components;
    }
    return ownGraphic;
}

void Selectable::RefreshLook() {
    // Without a tint transition the graphic is not touched, so it keeps the tint it last had.
    if (transition != SelectionTransition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    Color c = colors.normalColor;
    switch (State()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->SetTint(c * colors.colorMultiplier);
}

// Does nothing without an event system, or while it reports that it is already selecting, so a
// call made during a selection change starts no second one inside it.
void Selectable::Select() {
    if (EventSystem* es = EventSystem::Current(); es && !es->AlreadySelecting()) es->SetSelectedGameObject(&GetGameObject());
}

Selectable* Selectable::Find(MoveDirection direction) const {
    using Mode = Navigation::Mode;
    switch (navigation.mode) {
    case Mode::None: return nullptr;
    // Links are returned as they were set: the target is not tested for being interactable or
    // shown, and an empty link does not fall back to the search below.
    case Mode::Explicit:
        switch (direction) {
        case MoveDirection::Left: return navigation.selectOnLeft.Get();
        case MoveDirection::Right: return navigation.selectOnRight.Get();
        case MoveDirection::Up: return navigation.selectOnUp.Get();
        case MoveDirection::Down: return navigation.selectOnDown.Get();
        case MoveDirection::None: return nullptr;
        }
        return nullptr;
    case Mode::Horizontal:
        if (direction == MoveDirection::Up || direction == MoveDirection::Down) return nullptr;
        break;
    case Mode::Vertical:
        if (direction == MoveDirection::Left || direction == MoveDirection::Right) return nullptr;
        break;
    case Mode::Automatic: break;
    }
    const RectTransform* own = GetComponent<RectTransform>();
    glm::vec2 dir = DirectionVector(direction);
    if (!own || dir == glm::vec2(0.0f)) return nullptr;
    // Start from the middle of the edge facing the direction; prefer candidates that are
    // both close and well in line (dot / squared distance), as players expect.
    UiRect r = own->ScreenRect();
    // For a rectangle at (100, 100) of size (80, 40), moving right starts from (140, 120) + (40,
    // 0) = (180, 120).
    glm::vec2 from = r.Center() + dir * r.size * 0.5f;
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : Live()) {
        // The live list spans scenes, so elements of other scenes are passed over here. Mode None
        // keeps an element from being found as well as from searching.
        if (s == this || &s->GetScene() != &GetScene() || !s->IsInteractable() ||
            s->navigation.mode == Mode::None)
            continue;
        const RectTransform* rt = s->GetComponent<RectTransform>();
        const Canvas* canvas = s->GetGameObject().GetComponentInParent<Canvas>();
        if (!rt || !canvas || !canvas->IsShown()) continue;
        glm::vec2 to = rt->ScreenRect().Center() - from;
        float along = glm::dot(dir, to);
        // Drops what lies behind or exactly beside the starting edge. It also catches a centre
        // that coincides with the starting point, where the score would be 0 / 0.
        if (along <= 0.0f) continue;
        // Moving right, a centre 100 away in line scores 100 / 10000 = 0.01, one at (100, 100)
        // scores 100 / 20000 = 0.005, and one 50 away in line scores 0.02 and wins.
        float score = along / glm::dot(to, to);
        // On equal scores the element enabled earlier stays, as the list is in that order.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

Selectable* Selectable::FindSelectableOnLeft() const { return Find(MoveDirection::Left); }
Selectable* Selectable::FindSelectableOnRight() const { return Find(MoveDirection::Right); }
Selectable* Selectable::FindSelectableOnUp() const { return Find(MoveDirection::Up); }
Selectable* Selectable::FindSelectableOnDown() const { return Find(MoveDirection::Down); }

void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered = true;
    RefreshLook();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    hovered = false;
    RefreshLook();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    // Set before Select, so that a refresh during the selection change already shows the pressed
    // look.
    pressed = true;
    // Elements outside navigation (a full-screen touch area) do not take the selection.
    if (navigation.mode != Navigation::Mode::None) Select();
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Cleared without asking IsInteractable, so an element that became unusable while held does
    // not stay pressed.
    pressed = false;
    RefreshLook();
}

void Selectable::OnSelect() {
    hasSelection = true;
    RefreshLook();
}

void Selectable::OnDeselect() {
    hasSelection = false;
    RefreshLook();
}

void Selectable::OnMove(MoveDirection direction) {
    // With no neighbour in that direction the selection stays where it is.
    if (Selectable* next = Find(direction)) next->Select();
}

} // namespace db
