#pragma once
// The clock of a running scene. Game time is scaled and capped per frame; real time is
// unscaled and, in headless runs, advances by the fixed frame time so that runs repeat.
// Inside a fixed step DeltaTime() is the fixed step time, as gameplay code expects.
#include <cstdint>

namespace db {

class Time {
public:
    // Called by the scene at the start of every frame with the real seconds since the last.
    void BeginFrame(float realDelta);
    void BeginFixedStep();
    void EndFixedStep();
    // Takes one fixed step's worth from the accumulator if there is one.
    bool TakeFixedStep();

    float DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    float FixedDeltaTime() const { return fixedDeltaTime; }
    // Game seconds since start; inside a fixed step the time of that step.
    double GameTime() const { return inFixedStep ? fixedTime : gameTime; }
    double RealTime() const { return realTime; }
    int64_t FrameCount() const { return frameCount; }
    float TimeScale() const { return timeScale; }
    bool InFixedStep() const { return inFixedStep; }

    void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime = seconds; }
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime = seconds; }

private:
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    double gameTime = 0.0;
    double fixedTime = 0.0;
    double accumulator = 0.0;
    double realTime = 0.0;
    int64_t frameCount = -1; // the first frame is frame 0
    bool inFixedStep = false;
};

} // namespace db
