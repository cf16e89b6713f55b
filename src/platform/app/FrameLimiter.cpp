/*
 * Keeps one deadline between calls, sleeps until it and moves it on by one period.
 */
#include "platform/app/FrameLimiter.h"

#include <thread>

namespace db {

void FrameLimiter::Wait(int framesPerSecond) {
    Clock::time_point now = Clock::now();
    if (framesPerSecond <= 0) {
        rate = 0;
        return;
    }
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    // At 50 frames per second, 5 ms late keeps the schedule and 25 ms late restarts it.
    if (rate != framesPerSecond || now > next + period) {
        rate = framesPerSecond;
        next = now + period;
        return;
    }
    if (now < next) std::this_thread::sleep_until(next);
    next += period;
}

} // namespace db
