// Loading the images: all 50 PNG resources checked in full while the window is
// made (the title's own pixels decoded with them, the others' behind the title),
// each against the exact pixel size the drawing code expects.
#pragma once

#include "app/game_state.h"

// One PNG resource into a slot; false when it is missing, undecodable or not
// expected width by expected height.
bool LoadSpriteSheet(GameState& g, SpriteSheet& slot, int resourceId, int expectedWidth, int expectedHeight);
// All fighter sheets, then the single images in their fixed order; stops at the
// first failure, looks up no resource after it and writes to stderr which image
// failed and why. Also stops, silently, when a quit is requested meanwhile
// (QuitRequestPending): false then too.
bool LoadAllImages(GameState& g);
// Begins checking the images on worker threads, so that they are checked while
// the window is being set up; LoadAllImages then waits for the outcome. Only
// once the quit signals are handled (QuitRequestPending): a signal must not
// end the process in the middle of a check.
void StartLoadingImages(GameState& g);
// Stops a check begun by StartLoadingImages and forgets what it checked (the
// game did not get as far as LoadAllImages).
void AbandonImageLoading();
// Threads LoadAllImages decodes on; 0 (the default) for one a usable core, up to four.
void SetImageDecodeThreads(int threads);
// Disposes every image and releases its stream, in the order of release at exit
// (abandoning a check still under way).
void ReleaseImages(GameState& g);
