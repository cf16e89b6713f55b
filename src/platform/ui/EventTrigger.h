#pragma once
// Wires user-interface events of its object to handlers in data: each entry names an event
// (pointer enter/exit/down/up/click, select, deselect, submit, cancel, move) and the calls
// to make when it arrives, e.g. a menu button's animator cue on select and deselect. It
// takes the event like any handler, so the event does not travel further up the tree.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiEventHandlers.h"

namespace db {

enum class UiEventType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Select, Deselect,
                         Submit, Cancel, Move };

template <> struct EnumTraits<UiEventType> { static std::span<const EnumEntry> Entries(); };

class EventTrigger : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public SelectHandler,
                     public DeselectHandler,
                     public SubmitHandler,
                     public CancelHandler,
                     public MoveHandler {
public:
    struct Entry {
        UiEventType eventID = UiEventType::PointerClick;
        std::vector<UiCall> callback;
        void Fields(FieldVisitor& v);
    };
    std::vector<Entry> triggers;

    void Fields(FieldVisitor& v) override;

    void OnPointerEnter(const PointerEventData&) override { Fire(UiEventType::PointerEnter); }
    void OnPointerExit(const PointerEventData&) override { Fire(UiEventType::PointerExit); }
    void OnPointerDown(const PointerEventData&) override { Fire(UiEventType::PointerDown); }
    void OnPointerUp(const PointerEventData&) override { Fire(UiEventType::PointerUp); }
    void OnPointerClick(const PointerEventData&) override { Fire(UiEventType::PointerClick); }
    void OnSelect() override { Fire(UiEventType::Select); }
    void OnDeselect() override { Fire(UiEventType::Deselect); }
    void OnSubmit() override { Fire(UiEventType::Submit); }
    void OnCancel() override { Fire(UiEventType::Cancel); }
    void OnMove(MoveDirection) override { Fire(UiEventType::Move); }

private:
    void Fire(UiEventType type) const;
};

} // namespace db
