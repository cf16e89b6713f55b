/*
 * Turns a wave's authored list into creatures by calling the pools of ProgressionHandler, and
 * answers how the wave behaves from its first entry. Trigger walks the list once, pairing each
 * entry with the spawn rule at the same index. The creatures are then in the handler's hands; the
 * wave keeps only its triggered flag.
 */
#include "progression/Wave.h"

#include "creatures/Jelly.h"
#include "platform/core/Transform.h"
#include "progression/ProgressionHandler.h"

namespace deepbreath {

namespace {
// A pool without a template hands out nothing; the entry is then simply not produced.
void SetLow(Jelly* jelly) {
    if (jelly) jelly->SetLow(true);
}
void SetFast(Jelly* jelly) {
    if (jelly) jelly->SetFast(true);
}
} // namespace

void Wave::Fields(db::FieldVisitor& v) {
    db::Field(v, "enemies", enemies);
    db::Field(v, "bubbleFrequency", bubbleFrequency);
    db::Field(v, "finishDelay", finishDelay);
    db::Field(v, "debugRepeat", debugRepeat);
    db::Field(v, "frogsFromBelow", frogsFromBelow);
    db::Field(v, "specificSpawnRules", specificSpawnRules);
}

// An empty list is neither stopping nor a flash wave, so both this and StartsWithFlash are false
// for it.
bool Wave::IsStopping() const { return !enemies.empty() && enemies.front() != EnemyType::Flash; }

bool Wave::StartsWithFlash() const { return !enemies.empty() && enemies.front() == EnemyType::Flash; }

// With three entries and one rule, only entry 0 gets a fixed point; the others get null, and the
// Create methods choose their place.
const Wave::SpecificSpawnRule* Wave::RuleAt(size_t i) const {
    return i < specificSpawnRules.size() ? &specificSpawnRules[i] : nullptr;
}

void Wave::Trigger() {
    // Set before the early return below, so the wave counts as passed even when there is no
    // handler to produce its creatures.
    triggered = true;
    if (BubbleGenerator::instance) BubbleGenerator::instance->UpdateFrequency(bubbleFrequency);
    ProgressionHandler* progression = ProgressionHandler::instance;
    if (!progression) return;
    // Every entry in this frame, in list order; a Flash entry consumes its rule unused.
    for (size_t i = 0; i < enemies.size(); ++i) {
        const SpecificSpawnRule* rule = RuleAt(i);
        switch (enemies[i]) {
        case EnemyType::Frog: progression->CreateFrog(frogsFromBelow, rule); break;
        case EnemyType::Moose: progression->CreateJelly(true, false, rule); break;
        case EnemyType::PoisonMoose: progression->CreateJelly(true, true, rule); break;
        case EnemyType::Jelly: progression->CreateJelly(false, false, rule); break;
        case EnemyType::PoisonJelly: progression->CreateJelly(false, true, rule); break;
        case EnemyType::Flash: progression->Flash(); break;
        case EnemyType::LowMoose: SetLow(progression->CreateJelly(true, false, rule)); break;
        case EnemyType::LowPoisonMoose: SetLow(progression->CreateJelly(true, true, rule)); break;
        case EnemyType::FastMoose: SetFast(progression->CreateJelly(true, false, rule)); break;
        case EnemyType::FastPMoose: SetFast(progression->CreateJelly(true, true, rule)); break;
        default: break; // values outside the list produce nothing
        }
    }
}

} // namespace deepbreath
