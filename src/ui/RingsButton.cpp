/*
 * Turns interface events into animator bools, using the animator found in Awake; a button without
 * one skips the bools but still posts its click sound.
 */
#include "ui/RingsButton.h"

#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace deepbreath {

void RingsButton::Fields(db::FieldVisitor& v) { db::Field(v, "clickSound", clickSound); }

void RingsButton::Awake() { anim = GetComponent<db::Animator>(); }

void RingsButton::Select() {
    if (anim) anim->SetBool("Selected", true);
}

void RingsButton::Deselect() {
    if (anim) anim->SetBool("Selected", false);
}

void RingsButton::Click() {
    db::Audio::PostEvent(clickSound, &GetGameObject());
    if (anim) anim->SetBool("Clicked", true);
}

} // namespace deepbreath
