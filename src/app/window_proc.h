// The window procedure: the only entry into the game after start-up. Each
// message runs in three stages: the fixed-step clock catches the simulation up,
// the message's handler runs, and for most messages a common tail re-derives
// the timer, the cursor clip and the audio pause from the new state.
#pragma once

#include "app/game_state.h"
#include "platform/win.h"

constexpr UINT_PTR kFrameTimerId = 1;
constexpr UINT kFrameTimerMs = 16;

// Menu commands.
constexpr WORD kCmdCpuLevelFirst = 41001;  // .. 41005: CPU level 0..4
constexpr WORD kCmdCpuLevelLast = 41005;
constexpr WORD kCmdHelp = 41010;
constexpr WORD kCmdAbout = 41011;

extern const wchar_t kHelpCaption[];
extern const wchar_t kHelpText[];
extern const wchar_t kAboutCaption[];
extern const wchar_t kAboutText[];

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The parts of the procedure, on the state they act on (the procedure passes g_game).
void EnterPause(GameState& g, HWND window);
LRESULT ReevaluateActivity(GameState& g, HWND window, UINT message);
void UpdateCursorClip(GameState& g, HWND window, bool clip);
