#pragma once
// Ties a sound to chosen frames of a sprite animation: when the shown sprite becomes one of
// the audio frames, the sound plays once per listing. Heard only while the swimmer is at or
// above the surface, where these pots are.
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/gfx/Sprite.h"

namespace db {
class SpriteRenderer;
}

namespace deepbreath {

class PotSound : public db::Component {
public:
    std::string s_potSound;
    std::vector<db::AssetRef<db::Sprite>> audioFrames;
    db::SpriteRenderer* sr = nullptr;
    const db::Sprite* lastSprite = nullptr;

    void Awake() override;
    void Update() override;
    void Fields(db::FieldVisitor& v) override;
};

} // namespace deepbreath
