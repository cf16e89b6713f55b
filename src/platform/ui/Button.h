#pragma once
// A selectable that runs its click handlers, in order, when it is clicked with the pointer
// (pressed and released over it) or when "Submit" is pressed while it is selected. A
// button that is not interactable ignores both.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace db {

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    UiEvent onClick;

    void Fields(FieldVisitor& v) override;

    // Runs the click handlers if the button is interactable.
    void Press();

    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
};

} // namespace db
