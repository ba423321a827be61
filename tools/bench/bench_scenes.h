// Scenes more than one benchmark draws, as frame scripts.
#pragma once

namespace kzbench {

// The busiest closing scene: a draw with two beheadings at the moment of most
// drawing: both necks still dripping over their pools, both heads, the first
// raven at the head, lightning.
inline constexpr char kBeheadedDrawScene[] = R"(
start
phase = Duel
player.x = 400
player.health = 0
player.state = Collapse
player.stateDuration = 0.55
player.beheaded = true
player.headX = 330
player.headY = 425
player.headAngle = 200
cpu.x = 560
cpu.health = 0
cpu.state = Collapse
cpu.stateDuration = 0.55
cpu.beheaded = true
cpu.headX = 640
cpu.headY = 425
cpu.headAngle = 120
cheerTimer = 2
run 0.01
resultClock = 7.6
ambientClock = 40
flashTimer = 0.05
flyerTimer = 2
)";

}  // namespace kzbench
