#include "platform/core/Time.h"

#include <algorithm>

namespace db {

void Time::BeginFrame(float realDelta) {
    realDelta = std::max(realDelta, 0.0f);
    ++frameCount;
    unscaledDeltaTime = realDelta;
    realTime += realDelta;
    deltaTime = std::min(realDelta * timeScale, maximumDeltaTime);
    gameTime += deltaTime;
    accumulator += deltaTime;
}

bool Time::TakeFixedStep() {
    // A hair of tolerance so that 0.02 s frames give exactly one step each despite rounding.
    if (timeScale <= 0.0f || accumulator + 1e-9 < fixedDeltaTime) return false;
    accumulator -= fixedDeltaTime;
    if (accumulator < 0.0) accumulator = 0.0;
    return true;
}

void Time::BeginFixedStep() {
    fixedTime += fixedDeltaTime;
    inFixedStep = true;
}

void Time::EndFixedStep() { inFixedStep = false; }

} // namespace db
