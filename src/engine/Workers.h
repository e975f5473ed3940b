// The few threads that do what must not hold up a frame: sound synthesis,
// network transfers, and finishing requests that were given up. One pool
// for the process; its threads start as work arrives, up to a small number,
// and are joined when the engine ends (and at the latest when the process
// does). A task that ends wakes the frame loop, so a still scene sees what
// the task made at once.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
public:
    explicit WorkerPool(int maxThreads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs the task on a worker, below the frames in priority. A task must
    // not wait for the main thread.
    void Post(std::function<void()> task);
    // Until no task is queued or running (tests, benchmarks).
    void WaitIdle();
    // Tasks queued or running.
    int busy() const;
    // Ends the threads: tasks not started are dropped (nobody will see what
    // they make), running ones are waited for. Work posted later starts the
    // threads again.
    void Join();

private:
    void Work();

    const int maxThreads_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a task arrived, or the pool ends
    std::condition_variable idle_;  // a task ended
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    int running_ = 0;
    int waiting_ = 0;  // threads waiting for a task
    bool stopping_ = false;
};

// The process's pool.
WorkerPool& Workers();

// Asks the frame loop for a frame soon; any thread may call it. The window
// backend says how while it runs (an event in its queue); otherwise it does
// nothing.
void WakeLoop();
void SetLoopWaker(std::function<void()> waker);

}  // namespace engine
