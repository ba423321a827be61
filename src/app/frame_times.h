// A frame-time log for measuring real play: with KZ_FRAME_TIMES=<file> set, the
// message loop writes one line per painted frame: the seconds since the first
// frame, the game thread's busy milliseconds since the previous frame ended
// (every message handled in between: simulation steps, input, composing and
// presenting; the wait for the next message excluded), and the processor time
// the game thread spent in them (what the first figure would be on an idle
// machine, less the waits for the drawing threads and the X server).
// tools/frame_times.py reports the maximum and percentiles.
#pragma once

#include <chrono>
#include <cstdio>

class FrameTimeLog {
public:
    // Opens the file named by KZ_FRAME_TIMES; does nothing when it is unset or
    // cannot be written (the game never fails for it).
    FrameTimeLog();
    ~FrameTimeLog();
    FrameTimeLog(const FrameTimeLog&) = delete;
    FrameTimeLog& operator=(const FrameTimeLog&) = delete;

    bool Enabled() const { return file_ != nullptr; }
    // Around the handling of one message; `painted` ends a frame.
    void BeginMessage();
    void EndMessage(bool painted);

private:
    using Clock = std::chrono::steady_clock;
    std::FILE* file_ = nullptr;
    Clock::time_point first_{}, began_{};
    Clock::duration busy_{};
    double cpuBegan_ = 0, cpu_ = 0;  // seconds of the thread's processor time
    bool started_ = false;
};
