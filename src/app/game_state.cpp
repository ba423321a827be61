#include "app/game_state.h"

GameState g_game;

void SeedGenerators(GameState& g) {
    std::random_device source;
    g.ambientRng.seed(source());
    g.cpuRng.seed(source());
}
