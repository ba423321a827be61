// Loading the images: all 50 PNG resources checked in full at window creation
// (their pixels are decoded behind the title), each against the exact pixel
// size the drawing code expects.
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
// Threads LoadAllImages decodes on; 0 (the default) for one a usable core, up to four.
void SetImageDecodeThreads(int threads);
// Disposes every image and releases its stream, in the order of release at exit.
void ReleaseImages(GameState& g);
