#pragma once
// A menu button whose rings animate: the scene wires the button's selection and click
// events to Select, Deselect and Click, which set the animator's "Selected" and "Clicked"
// bools (the states behind them are scene content) and play the click sound.
#include <string>

#include "platform/core/Component.h"

namespace db {
class Animator;
}

namespace deepbreath {

class RingsButton : public db::Component {
public:
    db::Animator* anim = nullptr;
    std::string clickSound;

    void Fields(db::FieldVisitor& v) override;
    void Awake() override;

    void Select();
    void Deselect();
    // "Clicked" stays set: a clicked button leaves its menu, which is built again next time.
    void Click();
};

} // namespace deepbreath
