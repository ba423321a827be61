#include "platform/draw/strip_workers.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Set while a thread runs a job: a job that itself asks for workers runs its
// jobs in place instead of waiting for a batch that waits for it.
thread_local bool t_inJob = false;

// A frame is drawn on this many threads unless told otherwise: a few cores give
// most of the gain, and the game shares the machine with everything else.
constexpr unsigned kDefaultThreads = 4;

struct Workers {
    std::mutex batchLock;  // one batch at a time
    std::mutex lock;
    std::condition_variable wake, finished;
    std::vector<std::thread> threads;
    const std::function<void(int)>* job = nullptr;
    int jobCount = 0;
    std::atomic<int> next{0};
    int running = 0;  // workers not yet through the current batch
    uint64_t batch = 0;
    bool quit = false;

    ~Workers() { Stop(); }

    // `seen`: the last batch before this worker started, which is not its to run.
    void Work(uint64_t seen) {
        for (;;) {
            std::unique_lock<std::mutex> held(lock);
            wake.wait(held, [&] { return quit || batch != seen; });
            if (quit) return;
            seen = batch;
            const std::function<void(int)>* todo = job;
            const int count = jobCount;
            held.unlock();
            t_inJob = true;
            for (int i = next++; i < count; i = next++) (*todo)(i);
            t_inJob = false;
            held.lock();
            if (--running == 0) finished.notify_all();
        }
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> held(lock);
            quit = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
        threads.clear();
        quit = false;
    }

    // Called when no batch runs (under the batch lock, or before the first).
    void Start(int count) {
        const uint64_t current = batch;
        for (int i = 1; i < count; ++i) threads.emplace_back([this, current] { Work(current); });
    }
};

Workers& Pool() {
    static Workers workers;
    static std::once_flag started;
    std::call_once(started, [] {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        workers.Start(static_cast<int>(std::min(cores, kDefaultThreads)));
    });
    return workers;
}
}  // namespace

void RunOnWorkers(int count, const std::function<void(int)>& job) {
    Workers& w = Pool();
    if (w.threads.empty() || count <= 1 || t_inJob) {
        for (int i = 0; i < count; ++i) job(i);
        return;
    }
    std::lock_guard<std::mutex> oneBatch(w.batchLock);
    {
        std::lock_guard<std::mutex> held(w.lock);
        assert(w.running == 0 && "a batch starts only after the previous one has finished");
        w.job = &job;
        w.jobCount = count;
        w.next = 0;
        w.running = static_cast<int>(w.threads.size());
        ++w.batch;
    }
    w.wake.notify_all();
    t_inJob = true;
    for (int i = w.next++; i < count; i = w.next++) job(i);
    t_inJob = false;
    std::unique_lock<std::mutex> held(w.lock);
    w.finished.wait(held, [&] { return w.running == 0; });
    w.job = nullptr;
}

void SetWorkerThreads(int count) {
    Workers& w = Pool();
    std::lock_guard<std::mutex> oneBatch(w.batchLock);
    w.Stop();
    w.Start(std::max(1, count));
}

int WorkerThreads() { return static_cast<int>(Pool().threads.size()) + 1; }
