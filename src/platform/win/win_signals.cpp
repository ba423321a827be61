// SIGTERM and SIGINT end the game through its message loop: SDL's handler marks
// a quit that the next event pump turns into SDL_QUIT (and so WM_CLOSE). A
// process-directed signal may land on any thread, though (image decoders, the
// sound device thread, SDL's audio thread); the game thread then learns of it
// only when it next wakes, and a paused or inactive game waits without any
// timer. So a signal caught on another thread is passed on to the game thread,
// whose wait it interrupts.
#include <pthread.h>

#include <atomic>
#include <csignal>

#include "platform/win/win_internal.h"

namespace {

pthread_t g_gameThread;
struct sigaction g_sdlTerm = {};
struct sigaction g_sdlInt = {};
struct sigaction g_forwarding = {};
std::atomic<bool> g_quitSignalled{false};  // lock-free: set inside the handler
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnQuitSignal(int signal) {
    g_quitSignalled.store(true, std::memory_order_relaxed);
    const struct sigaction& sdl = signal == SIGTERM ? g_sdlTerm : g_sdlInt;
    if (sdl.sa_handler != SIG_DFL && sdl.sa_handler != SIG_IGN) sdl.sa_handler(signal);
    sigaction(signal, &g_forwarding, nullptr);  // SDL's handler re-installs itself
    if (!pthread_equal(pthread_self(), g_gameThread)) pthread_kill(g_gameThread, signal);
}

}  // namespace

void ForwardQuitSignalsToGameThread() {
    g_gameThread = pthread_self();
    g_forwarding.sa_handler = OnQuitSignal;
    sigemptyset(&g_forwarding.sa_mask);
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction& sdl = signal == SIGTERM ? g_sdlTerm : g_sdlInt;
        sigaction(signal, nullptr, &sdl);
        // Only over SDL's handler: an ignored signal stays ignored, a default one ends the process anyway.
        if (sdl.sa_handler == SIG_DFL || sdl.sa_handler == SIG_IGN || (sdl.sa_flags & SA_SIGINFO)) continue;
        sigaction(signal, &g_forwarding, nullptr);
    }
}

bool QuitRequestPending() { return g_quitSignalled.load(std::memory_order_relaxed); }
