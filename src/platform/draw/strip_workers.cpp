#include "platform/draw/strip_workers.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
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
    std::exception_ptr failure;  // the first exception a job of the current batch threw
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
            RunJobs(*todo, count);
            held.lock();
            if (--running == 0) finished.notify_all();
        }
    }

    // Takes job indices until none are left. A job that throws is recorded
    // (the caller rethrows it) and the others still run.
    void RunJobs(const std::function<void(int)>& todo, int count) {
        t_inJob = true;
        for (int i = next++; i < count; i = next++) {
            try {
                todo(i);
            } catch (...) {
                std::lock_guard<std::mutex> held(lock);
                if (!failure) failure = std::current_exception();
            }
        }
        t_inJob = false;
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
    // A thread the system refuses (no memory for its stack, a process limit)
    // is done without: the calling thread draws whatever is left.
    void Start(int count) {
        const uint64_t current = batch;
        try {
            for (int i = 1; i < count; ++i) threads.emplace_back([this, current] { Work(current); });
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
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
        std::exception_ptr failure;
        for (int i = 0; i < count; ++i) {
            try {
                job(i);
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
        if (failure) std::rethrow_exception(failure);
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
    w.RunJobs(job, count);
    std::unique_lock<std::mutex> held(w.lock);
    w.finished.wait(held, [&] { return w.running == 0; });
    w.job = nullptr;
    if (std::exception_ptr failure = std::exchange(w.failure, nullptr)) std::rethrow_exception(failure);
}

void SetWorkerThreads(int count) {
    Workers& w = Pool();
    std::lock_guard<std::mutex> oneBatch(w.batchLock);
    w.Stop();
    w.Start(std::max(1, count));
}

int WorkerThreads() { return static_cast<int>(Pool().threads.size()) + 1; }
