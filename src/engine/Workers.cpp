#include "engine/Workers.h"

#include <sys/resource.h>

#include <algorithm>

#include "engine/Log.h"

namespace engine {

WorkerPool::WorkerPool(int maxThreads) : maxThreads_(std::max(1, maxThreads)) {}

WorkerPool::~WorkerPool() { Join(); }

void WorkerPool::Post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;  // posted by a task while the pool ends
    queue_.push_back(std::move(task));
    // A thread more only when every one is busy.
    if (waiting_ < static_cast<int>(queue_.size()) && static_cast<int>(threads_.size()) < maxThreads_)
        threads_.emplace_back([this] { Work(); });
    else
        wake_.notify_one();
}

void WorkerPool::Work() {
    // Below the frames: on a busy machine the frames come first (on Linux
    // this is the calling thread's own nice value).
    setpriority(PRIO_PROCESS, 0, 10);
    std::unique_lock lock(mutex_);
    for (;;) {
        ++waiting_;
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --waiting_;
        if (stopping_) return;
        std::function<void()> task = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string("A background task failed: ") + e.what());
        } catch (...) {
            Log::Error("A background task failed");
        }
        task = nullptr;  // what it holds goes before it counts as ended
        WakeLoop();
        lock.lock();
        --running_;
        idle_.notify_all();
    }
}

void WorkerPool::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

int WorkerPool::busy() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size()) + running_;
}

void WorkerPool::Join() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
        threads.swap(threads_);
        wake_.notify_all();
    }
    for (std::thread& t : threads) t.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
    waiting_ = 0;
    idle_.notify_all();
}

WorkerPool& Workers() {
    static WorkerPool pool(4);
    return pool;
}

namespace {
std::mutex gWakerMutex;
std::function<void()> gWaker;
}  // namespace

void WakeLoop() {
    std::lock_guard lock(gWakerMutex);
    if (gWaker) gWaker();
}

void SetLoopWaker(std::function<void()> waker) {
    std::lock_guard lock(gWakerMutex);
    gWaker = std::move(waker);
}

}  // namespace engine
