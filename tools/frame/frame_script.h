// Scripted game states for frame rendering. A script is read line by line; '#'
// starts a comment. A line "name = value" sets a field of the game state; any
// other line is a command:
//
//   seed N             reseed both random generators (scripts start from seed 1)
//   start              a fresh duel (StartDuel without its sound)
//   run S              run the simulation for S seconds in 1/120 s steps
//   move DX DY         one relative mouse motion (raw counts)
//   press B            press mouse button B: left, right or middle
//   release B          release it
//   click B            press and release
//   wheel              one wheel notch (parry)
//   pause              pause the current phase (Duel or Result)
//   resume             back to the phase before the pause
//   size WxH           the pixel size of the frames that follow
//   shot FILE          render the current state to a PNG file
//   shots N S PREFIX   N frames S seconds apart: run S, shot PREFIX_000.png, ...
//   contact FILE C     the shots since the last contact sheet, small, C columns
//   expect NAME = V    stop with an error unless the field has that value
//
// Field names follow the game state: phase, phaseBeforePause, ambientClock,
// resultClock, fightClock, caption, captionTimer, carafe[0], cheer, cheerTimer,
// cheerOnRight, flyerTimer, flyerHeadingRight, dropPhase, dropX, dropY,
// flashTimer, flashX, flashShape, duelCount, winCount, drawCount, closing.womanX
// (and the other plan fields), closingWomanOnRight, closingHasWinner,
// closingBeheading, removals.count, removals.endTime, removals[0].startTime (and
// the other entry fields), hitSplash[1].age (x, y, direction), and per fighter
// player.x / cpu.x and every other Fighter field (player.state = BodyStrike).
// Phases and fighter states may be given by name or number, booleans as
// true/false/1/0, the caption as TREFFER, PARIERT, DECKUNG GEBROCHEN or empty.
#pragma once

#include <functional>
#include <string>

#include "app/game_state.h"

// Sets one named field from its text; false (with the reason) for an unknown
// field or a value that does not parse.
bool SetStateField(GameState& g, const std::string& name, const std::string& value, std::string* error);

// Renders a shot: the state, the path and the pixel size. Returns success.
using ShotWriter = std::function<bool(GameState&, const std::string& path, int width, int height)>;
// Writes a contact sheet of the shots taken since the last one.
using ContactWriter = std::function<bool(const std::string& path, int columns)>;

struct ScriptOptions {
    int width = 1920;
    int height = 1080;
    ShotWriter shot;        // null: shot commands are errors
    ContactWriter contact;  // null: contact commands are errors
    int shotsTaken = 0;
};

// Whether a named field currently holds the value given as text.
bool StateFieldEquals(GameState& g, const std::string& name, const std::string& value, std::string* error);

// Runs a whole script on `g`. Stops at the first bad line with "line N: reason".
bool RunFrameScript(GameState& g, const std::string& script, ScriptOptions& options, std::string* error);
