/*
 * Measures the game thread's work per painted frame: BeginMessage and EndMessage bracket each
 * message and add its wall and processor time to running sums, which a painting message writes as
 * one line and clears. Without an open file both return at once.
 */
#include "app/frame_times.h"

#include <cstdlib>
#include <ctime>

namespace {
double ThreadSeconds() {
    // Counts only time this thread spent running, so its waits do not show here.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

FrameTimeLog::FrameTimeLog() {
    const char* path = std::getenv("KZ_FRAME_TIMES");
    if (!path || !*path) return;
    file_ = std::fopen(path, "w");
    if (!file_) {
        std::fprintf(stderr, "kesselzorn: cannot write frame times to %s\n", path);
        return;
    }
    std::setvbuf(file_, nullptr, _IOLBF, 0);  // every frame on disk, however the game ends
}

FrameTimeLog::~FrameTimeLog() {
    if (file_) std::fclose(file_);
}

void FrameTimeLog::BeginMessage() {
    if (!file_) return;
    began_ = Clock::now();
    cpuBegan_ = ThreadSeconds();
}

void FrameTimeLog::EndMessage(bool painted) {
    if (!file_) return;
    const Clock::time_point now = Clock::now();
    busy_ += now - began_;
    cpu_ += ThreadSeconds() - cpuBegan_;
    if (!painted) return;
    // The first painted frame is the zero point, so its line begins with 0.0000.
    if (!started_) {
        first_ = now;
        started_ = true;
    }
    using Seconds = std::chrono::duration<double>;
    using Milliseconds = std::chrono::duration<double, std::milli>;
    std::fprintf(file_, "%.4f %.3f %.3f\n", Seconds(now - first_).count(), Milliseconds(busy_).count(), cpu_ * 1e3);
    busy_ = {};
    cpu_ = 0;
}
