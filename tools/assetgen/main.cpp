// assetgen --out DIR [--review DIR] [--only SUBSTRING] [--jobs N]
// Writes every generated asset of the game into DIR; exits 1 if any job fails.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "assetgen.h"

// Gathers the asset jobs, narrows them by the optional filter and runs them on a pool of threads.
// The workers share the job list, an atomic index and a failure count. The review folder is
// written only while the arguments are parsed, before a thread starts, so jobs can read it without
// a lock.
static std::string g_reviewFolder;
const std::string& ReviewFolder() { return g_reviewFolder; }

int main(int argc, char** argv) {
    std::string outDir, only;
    unsigned threads = std::thread::hardware_concurrency();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last without its value fails the `i + 1 < argc` test and ends in
        // the usage branch.
        if (arg == "--out" && i + 1 < argc) outDir = argv[++i];
        else if (arg == "--review" && i + 1 < argc) g_reviewFolder = argv[++i];
        else if (arg == "--only" && i + 1 < argc) only = argv[++i];
        else if (arg == "--jobs" && i + 1 < argc) threads = static_cast<unsigned>(std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: assetgen --out DIR [--review DIR] [--only SUBSTRING] [--jobs N]\n");
            return 1;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "assetgen: --out DIR is required\n");
        return 1;
    }
    std::vector<AssetJob> jobs;
    AddFighterJobs(jobs);
    AddWorldJobs(jobs);
    AddSoundJobs(jobs);
    if (!only.empty()) {
        std::vector<AssetJob> chosen;
        for (auto& job : jobs)
            if (job.file.find(only) != std::string::npos) chosen.push_back(std::move(job));
        jobs.swap(chosen);
    }
    // hardware_concurrency may return 0, and atoi gives 0 for text that is no number; with no
    // worker the program would make nothing and still exit 0.
    if (threads == 0) threads = 1;
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex printLock;
    auto worker = [&] {
        // The atomic increment gives each index to one worker, so a slow job holds up only its own
        // thread. The job list must not change while the pool runs.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const auto start = std::chrono::steady_clock::now();
            const bool ok = jobs[i].make(outDir + "/" + jobs[i].file);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            // Taken after the job has run, so only the reporting is serialised.
            std::lock_guard<std::mutex> lock(printLock);
            if (!ok) {
                ++failures;
                std::fprintf(stderr, "assetgen: FAILED %s\n", jobs[i].file.c_str());
            } else if (std::getenv("ASSETGEN_VERBOSE")) {
                std::printf("assetgen: %-28s %8.1f ms\n", jobs[i].file.c_str(), ms);
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    if (failures) {
        std::fprintf(stderr, "assetgen: %d of %zu assets failed\n", failures.load(), jobs.size());
        return 1;
    }
    return 0;
}
