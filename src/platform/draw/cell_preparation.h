// Inside the platform layer only: a small pool of low-priority threads that
// prepare pictures ahead of use (gdiplus_cells.cpp queues its cells here), so
// the game thread never waits for them. Separate from the strip workers: a
// preparation job never holds up the drawing of a frame.
#pragma once

#include <functional>

// Runs `job` on a preparation thread, before every job queued non-urgent when
// `urgent`; false (and nothing queued) when no thread could be started. A job
// that throws is dropped.
bool QueuePreparation(std::function<void()> job, bool urgent);

// Returns once every queued job has run (jobs they queue included).
void WaitForPreparationIdle();
