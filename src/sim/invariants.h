// The rules a duel state keeps after every step and every input event, in every
// phase (a pause is held to the rules of the phase it interrupted). The arena,
// the stress and fuzz runs check all of them; each simulation step asserts the
// core of them in builds with asserts.
#pragma once

#include <string>
#include <vector>

#include "sim/duel_state.h"

// Appends a line for every rule that does not hold.
void CheckInvariants(const DuelState& g, std::vector<std::string>& broken);
// The rules every Duel step asserts (SIM_ASSERT).
void AssertStepInvariants(const DuelState& g);
