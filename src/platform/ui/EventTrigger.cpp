/*
 * Runs stored calls by event type: the handler overrides pass their type to Fire, which walks the
 * list in order, so several entries for one event all run.
 */
#include "platform/ui/EventTrigger.h"

namespace db {

namespace {
// The numbers must follow the order of UiEventType, from PointerEnter 0 to Move 9.
constexpr EnumEntry kTypes[] = {{"PointerEnter", 0}, {"PointerExit", 1}, {"PointerDown", 2}, {"PointerUp", 3},
                                {"PointerClick", 4}, {"Select", 5},      {"Deselect", 6},    {"Submit", 7},
                                {"Cancel", 8},       {"Move", 9}};
}

std::span<const EnumEntry> EnumTraits<UiEventType>::Entries() { return kTypes; }

void EventTrigger::Entry::Fields(FieldVisitor& v) {
    Field(v, "eventID", eventID);
    Field(v, "callback", callback);
}

void EventTrigger::Fields(FieldVisitor& v) { Field(v, "triggers", triggers); }

void EventTrigger::Fire(UiEventType type) const {
    for (const Entry& e : triggers)
        if (e.eventID == type)
            for (const UiCall& call : e.callback) call.Invoke(nullptr);
}

} // namespace db
