// The makers of every recording. Each renders its sound at whatever level it
// comes out; sound.cpp sets the length, the loudness and the fades.
#pragma once

#include "sound/dsp.h"

enum class Voice { Player, Cpu };

dsp::Signal MakeAmbience(size_t samples);                      // the loop under everything
dsp::Signal MakeSwing(size_t samples, int variant);            // variants 0..2
dsp::Signal MakeParry(size_t samples, int variant);            // variants 0..2
dsp::Signal MakeHit(size_t samples);
dsp::Signal MakeDuelStart(size_t samples);
dsp::Signal MakeMusic(size_t samples);                         // the loop under the duel
dsp::Signal MakeWarCry(size_t samples, Voice voice, int variant);
dsp::Signal MakeHurtCry(size_t samples, Voice voice, int variant);
dsp::Signal MakeDeathCry(size_t samples, Voice voice, int variant);
