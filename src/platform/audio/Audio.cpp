#include "platform/audio/Audio.h"

namespace db {

namespace {
AudioSystem* current = nullptr;
} // namespace

void Audio::SetCurrent(AudioSystem* system) { current = system; }
AudioSystem* Audio::Current() { return current; }

// The mixer lands behind these; until a system runs they are no-ops by contract.
void Audio::PostEvent(std::string_view, const GameObject*) {}
void Audio::SetParameter(std::string_view, float, const GameObject*) {}
void Audio::LoadBank(std::string_view) {}

} // namespace db
