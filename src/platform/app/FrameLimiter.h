#pragma once
// Holds the windowed frame loop to a target frame rate by sleeping until each frame's
// deadline. Deadlines follow on from each other, so the average rate is the target even
// when single frames are late; a loop that falls more than a frame behind starts afresh.
#include <chrono>

namespace db {

class FrameLimiter {
public:
    // Waits until the next frame is due at `framesPerSecond` (no wait for 0 or less).
    void Wait(int framesPerSecond);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point next{};
    int rate = 0;
};

} // namespace db
