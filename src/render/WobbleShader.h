#pragma once
// Animates the distortion strength and scroll of its renderer's material by itself.
#include "platform/core/Component.h"
#include "platform/gfx/Material.h"

namespace db {
class Renderer;
} // namespace db

namespace deepbreath {

class WobbleShader : public db::Component {
public:
    float basic = 0.05f;
    float duration = 1.0f;
    float power = 0.02f;
    float scrollSpeed = 0.05f;
    db::Material* m = nullptr;
    db::Renderer* r = nullptr;

    void Start() override;
    void Update() override;
    void Fields(db::FieldVisitor& v) override;

private:
    db::MaterialFloat bumpAmount{"_BumpAmt"}, bumpOffset{"_BumpOffset"};
};

} // namespace deepbreath
