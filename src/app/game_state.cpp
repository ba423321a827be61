/*
 * Gives the program's one game record its static storage.
 */
#include "app/game_state.h"

GameState g_game;
