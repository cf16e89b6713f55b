#pragma once
// Base of the interactive elements (buttons, sliders). It tracks hover, press and
// selection, tints its target graphic for the normal, highlighted, pressed, selected and
// disabled looks, and finds its neighbour in a direction for keyboard/gamepad navigation:
// automatically from the screen positions of the other interactable selectables, or from
// explicit links. A selectable is interactable when its flag is set and no canvas group
// above it says otherwise.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEventHandlers.h"

namespace db {

class CanvasGroup;
class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;

    void Fields(FieldVisitor& v);
};

class Selectable;

struct Navigation {
    enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;

    void Fields(FieldVisitor& v);
};

enum class SelectionTransition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

template <> struct EnumTraits<Navigation::Mode> { static std::span<const EnumEntry> Entries(); };
template <> struct EnumTraits<SelectionTransition> { static std::span<const EnumEntry> Entries(); };

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
public:
    bool interactable = true;
    SelectionTransition transition = SelectionTransition::ColorTint;
    Ref<Graphic> targetGraphic; // the graphic on the same object when left empty
    ColorBlock colors;
    Navigation navigation;

    Selectable();
    ~Selectable() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsInteractable() const;
    SelectionState State() const;
    bool IsHovered() const { return hovered; }
    bool IsPressed() const { return pressed; }
    bool IsSelected() const;

    // Makes this the event system's selection.
    void Select();
    // The neighbour in that direction, or null.
    Selectable* FindSelectableOnLeft() const;
    Selectable* FindSelectableOnRight() const;
    Selectable* FindSelectableOnUp() const;
    Selectable* FindSelectableOnDown() const;
    Selectable* Find(MoveDirection direction) const;

    // Active, enabled selectables of every scene, in the order they were enabled.
    static const std::vector<Selectable*>& AllSelectables();

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnMove(MoveDirection direction) override;

    // Re-applies the tint for the current state (the event system calls it every frame so
    // that canvas-group changes show).
    void RefreshLook();

protected:
    Graphic* TargetGraphic() const;

private:
    static std::vector<Selectable*>& Live();
    static std::size_t& Made(); // selectables in existence

    bool hovered = false;
    bool pressed = false;
    bool hasSelection = false; // between OnSelect and OnDeselect

    // Whether the canvas groups above let this be used. The groups themselves are looked up
    // again only when the interface was marked (a group enabled, disabled, added or removed)
    // or this object's place in the hierarchy changed; their fields are read every time.
    bool GroupsAllowInteraction() const;
    mutable std::vector<const CanvasGroup*> groups;
    mutable std::uint64_t groupsMarks = 0; // UiChanges::Marks() when they were looked up
    mutable std::uint64_t groupsChain = 0; // the transform's ChainStamp() then; 0: never (no stamp is 0)
    // The graphic on this object, for an empty targetGraphic: the look is refreshed every
    // frame, and finding a component by type costs more than the rest of it.
    mutable Graphic* ownGraphic = nullptr;
    mutable std::size_t componentsSeen = 0; // the object's component count at the last look
};

} // namespace db
