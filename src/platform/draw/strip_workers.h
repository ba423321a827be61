// Inside the platform layer only: a few persistent worker threads that draw the
// strips of a canvas in parallel (draw_canvas.cpp hands them out).
#pragma once

#include <functional>

// Runs job(0) .. job(count - 1), each once, on the workers and the calling
// thread, which takes part; returns when all have finished. One batch at a
// time; called from inside a job, it runs the jobs on the calling thread. When
// a job throws, the rest still run and the first exception is rethrown here.
void RunOnWorkers(int count, const std::function<void(int)>& job);

// Threads drawing in all, the calling thread included (at least 1).
void SetWorkerThreads(int count);
int WorkerThreads();
