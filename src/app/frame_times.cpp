#include "app/frame_times.h"

#include <cstdlib>

FrameTimeLog::FrameTimeLog() {
    const char* path = std::getenv("KZ_FRAME_TIMES");
    if (!path || !*path) return;
    file_ = std::fopen(path, "w");
    if (!file_) std::fprintf(stderr, "kesselzorn: cannot write frame times to %s\n", path);
}

FrameTimeLog::~FrameTimeLog() {
    if (file_) std::fclose(file_);
}

void FrameTimeLog::BeginMessage() {
    if (file_) began_ = Clock::now();
}

void FrameTimeLog::EndMessage(bool painted) {
    if (!file_) return;
    const Clock::time_point now = Clock::now();
    busy_ += now - began_;
    if (!painted) return;
    if (!started_) {
        first_ = now;
        started_ = true;
    }
    using Seconds = std::chrono::duration<double>;
    using Milliseconds = std::chrono::duration<double, std::milli>;
    std::fprintf(file_, "%.4f %.3f\n", Seconds(now - first_).count(), Milliseconds(busy_).count());
    busy_ = {};
}
