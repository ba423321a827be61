#include "platform/draw/cell_preparation.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {
// Two threads keep up with a duel's new cells; more would only compete with
// the strips for the same cores.
constexpr int kThreads = 2;
// Niceness added to the preparation threads: the game thread and the strips go first.
constexpr int kNicer = 5;

struct Preparers {
    std::mutex lock;
    std::condition_variable wake, idle;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> threads;
    int running = 0;  // jobs taken and not yet finished
    bool started = false, quit = false;

    ~Preparers() {
        {
            std::lock_guard<std::mutex> held(lock);
            quit = true;
            jobs.clear();
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }

    void Work() {
        // Linux gives each thread its own nice value.
        const auto self = static_cast<id_t>(syscall(SYS_gettid));
        setpriority(PRIO_PROCESS, self, std::min(19, getpriority(PRIO_PROCESS, self) + kNicer));
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            wake.wait(held, [&] { return quit || !jobs.empty(); });
            if (quit) return;
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            ++running;
            held.unlock();
            try {
                job();
            } catch (...) {
            }
            job = nullptr;  // whatever it holds goes before the pool looks idle
            held.lock();
            if (--running == 0 && jobs.empty()) idle.notify_all();
        }
    }

    // Under the lock. A thread the system refuses is done without.
    void Start() {
        started = true;
        try {
            for (int i = 0; i < kThreads; ++i) threads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
    }
};

Preparers& Pool() {
    static Preparers pool;
    return pool;
}
}  // namespace

bool QueuePreparation(std::function<void()> job, bool urgent) {
    Preparers& p = Pool();
    {
        std::lock_guard<std::mutex> held(p.lock);
        if (!p.started) p.Start();
        if (p.threads.empty()) return false;
        if (urgent)
            p.jobs.push_front(std::move(job));
        else
            p.jobs.push_back(std::move(job));
    }
    p.wake.notify_one();
    return true;
}

void WaitForPreparationIdle() {
    Preparers& p = Pool();
    std::unique_lock<std::mutex> held(p.lock);
    p.idle.wait(held, [&] { return p.jobs.empty() && p.running == 0; });
}
