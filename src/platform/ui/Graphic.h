#pragma once
// Base of the visible user-interface elements (images, texts). A graphic has a colour, a
// tint that selectables set for their highlighted/pressed/disabled looks, and decides
// whether the pointer can hit it. Its final colour is colour x tint with the alpha of the
// canvas groups above it.
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace db {

class RectTransform;
struct UiDrawList;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    const Color& Tint() const { return tint; }
    void SetTint(const Color& t) { tint = t; }
    Color FinalColor() const;
    // The rectangle component on the same object (null if it has none).
    RectTransform* Rect() const;
    // Drawn and hit-testable: object active, component enabled, inside a shown canvas.
    bool IsDrawn() const;

    // Appends this graphic's quads to the list.
    virtual void Draw(UiDrawList& list) = 0;

private:
    Color tint = Color::White();
};

} // namespace db
