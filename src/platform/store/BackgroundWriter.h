#pragma once
// Runs a slow write (a file made durable on disk) on a thread of its own, so that the frame
// that asks for it does not wait for the disk. Only the latest text matters: one handed
// over while another is being written waits, and a newer one replaces it. What went wrong
// is kept for the owner's thread to report, as the log belongs to that thread.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace db {

class BackgroundWriter {
public:
    // `write` puts the text where it belongs and returns "" or what went wrong; texts up to
    // `room` bytes are handed over without taking heap.
    BackgroundWriter(std::function<std::string(const std::string&)> write, std::size_t room);
    ~BackgroundWriter(); // writes what is still waiting, then ends the thread
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Copied into storage kept between calls, so that handing over takes no heap.
    void Submit(const std::string& text);
    // Returns once everything handed over has been written.
    void Wait();
    // What went wrong in the writes finished since the last call, or "".
    std::string TakeError();
    // Whether TakeError has something; inline, as the store asks at every frame's end.
    bool HasError() const { return hasError.load(std::memory_order_acquire); }

private:
    void Run();

    std::function<std::string(const std::string&)> write;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::string pending, writing, error;
    // Set with `error`, so that asking every frame whether a write failed takes no lock.
    std::atomic<bool> hasError{false};
    bool hasPending = false;
    bool busy = false;
    bool stopping = false;
    std::thread thread;
};

} // namespace db
