#pragma GCC diagnostic ignored "-Wunused-parameter"
// Temporary stand-ins so the program links while this part is being written.
#include "render/compose.h"
void ComposeFrame(GameState& g, HDC dc) {}
bool ClosingView(const GameState& g) { return {};}
