/*
 * A single thread loops in Run, swapping the newest submitted text out of `pending` under the
 * mutex and writing it with the mutex released. `hasPending` and `busy` together tell Wait whether
 * work remains; the destructor sets `stopping` and joins.
 */
#include "platform/store/BackgroundWriter.h"

namespace db {

BackgroundWriter::BackgroundWriter(std::function<std::string(const std::string&)> w, std::size_t room)
    : write(std::move(w)) {
    pending.reserve(room);
    writing.reserve(room);
    // Started last, as Run may use the callback and both buffers at once.
    thread = std::thread([this] { Run(); });
}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

void BackgroundWriter::Submit(const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        pending.assign(text);
        hasPending = true;
    }
    wake.notify_one();
}

void BackgroundWriter::Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    idle.wait(lock, [this] { return !hasPending && !busy; });
}

std::string BackgroundWriter::TakeError() {
    if (!hasError.load(std::memory_order_acquire)) return {};
    std::lock_guard<std::mutex> lock(mutex);
    std::string taken;
    taken.swap(error);
    hasError.store(false, std::memory_order_relaxed);
    return taken;
}

void BackgroundWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return hasPending || stopping; });
        if (!hasPending) return; // stopping, and nothing left to write
        // Swapping lets both buffers keep their storage, and Submit can refill `pending` while
        // `writing` is read without the lock.
        writing.swap(pending);
        hasPending = false;
        // Set under the same lock that cleared `hasPending`, so Wait cannot see both false before
        // the write.
        busy = true;
        lock.unlock();
        std::string failed = write(writing);
        lock.lock();
        busy = false;
        if (!failed.empty()) {
            error = std::move(failed);
            hasError.store(true, std::memory_order_release);
        }
        idle.notify_all();
    }
}

} // namespace db
