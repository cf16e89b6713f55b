/*
 * Compares the shown sprite with that of the previous update and posts the sound when it changes
 * to a listed frame.
 */
#include "render/PotSound.h"

#include "platform/audio/Audio.h"
#include "platform/core/Fields.h"
#include "platform/gfx/SpriteRenderer.h"
#include "player/Zunn.h"

namespace deepbreath {

void PotSound::Fields(db::FieldVisitor& v) {
    db::Field(v, "s_potSound", s_potSound);
    db::Field(v, "audioFrames", audioFrames);
}

void PotSound::Awake() { sr = GetComponent<db::SpriteRenderer>(); }

void PotSound::Update() {
    const db::Sprite* shown = sr ? sr->GetSprite() : nullptr;
    Zunn* zunn = Zunn::instance;
    if (zunn && (zunn->OnSurface() || zunn->InAir()) && shown != lastSprite)
        for (const auto& frame : audioFrames)
            if (frame.Get() == shown) db::Audio::PostEvent(s_potSound, &GetGameObject());
    // Kept up to date even while nothing may sound, so surfacing during an audio frame does not
    // set it off late.
    lastSprite = shown;
}

} // namespace deepbreath
