// The fighters' voices: the player's challenge that opens a duel, war cries
// at a strike's start, hurt grunts and death cries. The player is a younger, brighter man; the CPU's fighter a bigger,
// deeper one with a rough, growling voice. Each utterance is a short script of
// pitch, strength, breath, effort, rasp and vowel contours.
#include <initializer_list>

#include "sound/recordings.h"
#include "sound/voice.h"

using dsp::Breakpoints;
using dsp::Signal;
using namespace vowels;

namespace {

// Points must be given in ascending time. Breakpoints::At joins them with straight lines and holds
// the first and last values beyond the ends, so a contour that should stay silent before it enters
// needs a leading zero point.
Breakpoints Line(std::initializer_list<std::pair<double, double>> points) { return Breakpoints{points}; }

// Only Voice::Player is tested, so any other voice takes the deep, rough settings. The seed goes
// in last and is the one thing that differs between utterances of the same fighter.
Speaker SpeakerOf(Voice voice, uint64_t seed) {
    Speaker s;
    if (voice == Voice::Player) {
        s.formantScale = 1.0;
        s.jitter = 0.012;
        s.shimmer = 0.08;
        s.growl = 0.06;
        s.breath = 0.10;
    } else {
        // Formants at 0.86 of the player's sit 14 percent lower, which the ear takes for a longer
        // throat and a bigger body. The pitch is not touched here; it comes from each script.
        s.formantScale = 0.86;
        s.jitter = 0.022;
        s.shimmer = 0.16;
        s.growl = 0.38;
        s.breath = 0.14;
        // Set for this voice alone; the player keeps the default of Speaker.
        s.bandwidthScale = 1.2;
    }
    s.seed = seed;
    return s;
}

// ---- War cries --------------------------------------------------------------------

Utterance PlayerWarCry(int variant) {
    // Variants 0 and 1 have their own cases and every other number falls to the default, so an
    // unexpected variant still gives a cry. Contours that a case does not set keep the defaults of
    // Utterance.
    Utterance u;
    switch (variant) {
    case 0:  // "Hyah!"
        // The pitch leaps up and then sags. At 0.09 it is halfway from 240 to 335, so 287.5.
        u.pitch = Line({{0.04, 240}, {0.14, 335}, {0.32, 312}, {0.47, 215}});
        u.voicing = Line({{0.04, 0}, {0.075, 1}, {0.34, 0.95}, {0.48, 0}});
        // The breath peaks at 0.015, before the voicing leaves zero at 0.04: that is the "h". It
        // swells again to 0.35 as the voice fades and ends last, so the cry does not stop dead.
        u.breath = Line({{0.0, 0}, {0.015, 0.9}, {0.06, 0.1}, {0.40, 0.1}, {0.47, 0.35}, {0.52, 0}});
        u.effort = Line({{0.05, 0.8}, {0.14, 1}, {0.36, 0.85}, {0.48, 0.4}});
        u.vowels = {{0.04, kI}, {0.13, kA}, {0.38, kA}, {0.48, kUh}};
        // The leading zero keeps the onset steady; without it the 0.012 would be held from the
        // very start.
        u.vibrato = Line({{0.2, 0}, {0.3, 0.012}});
        break;
    case 1:  // "Ka - yaah!"
        // The burst at 0.028 is the "k". The breath stays at zero until 0.03, puffs to 0.7 by
        // 0.036, and the voicing starts only after 0.055, so release, puff and voice come in that
        // order.
        u.bursts = {{0.028, 2300, 0.8}};
        u.pitch = Line({{0.04, 228}, {0.10, 262}, {0.22, 238}, {0.31, 252}, {0.45, 345}, {0.70, 322}, {0.88, 228}});
        // Two zeros, at 0.24 and 0.30, hold the gap between the syllables open. With only the
        // first, the voice would creep back in from 0.24 and the syllables would run together.
        u.voicing = Line({{0.055, 0}, {0.075, 1}, {0.19, 0.9}, {0.24, 0}, {0.30, 0}, {0.34, 1}, {0.76, 0.95}, {0.89, 0}});
        u.breath = Line({{0.0, 0}, {0.03, 0}, {0.036, 0.7}, {0.065, 0.1}, {0.24, 0.25}, {0.29, 0.05}, {0.86, 0.3}, {0.93, 0}});
        u.effort = Line({{0.05, 0.7}, {0.2, 0.8}, {0.32, 0.9}, {0.46, 1}, {0.8, 0.8}, {0.9, 0.4}});
        u.vowels = {{0.04, kA}, {0.22, kUh}, {0.30, kI}, {0.41, kA}, {0.80, kA}, {0.9, kUh}};
        u.vibrato = Line({{0.5, 0}, {0.62, 0.016}});
        break;
    default:  // "Raah!"
        u.pitch = Line({{0.0, 198}, {0.13, 302}, {0.36, 290}, {0.56, 205}});
        u.voicing = Line({{0.0, 0}, {0.03, 0.9}, {0.45, 0.95}, {0.57, 0}});
        u.breath = Line({{0.0, 0.1}, {0.48, 0.1}, {0.56, 0.35}, {0.62, 0}});
        u.effort = Line({{0.0, 0.7}, {0.14, 1}, {0.44, 0.9}, {0.57, 0.4}});
        u.rasp = Line({{0.0, 0.25}, {0.08, 0}});
        // The rolled "r" is gone by 0.12, the very point where the vowel reaches kA and just
        // before the pitch peaks at 0.13. Move these together, or the trill runs into the open
        // vowel.
        u.trill = Line({{0.0, 0.9}, {0.09, 0.8}, {0.12, 0}});
        u.vowels = {{0.0, kEr}, {0.12, kA}, {0.45, kA}, {0.57, kUh}};
        u.vibrato = Line({{0.25, 0}, {0.35, 0.014}});
        break;
    }
    return u;
}

// The same scheme as the player's cries, at a much lower pitch: the highest point here is 198, the
// player's lowest peak is 302.
Utterance CpuWarCry(int variant) {
    Utterance u;
    switch (variant) {
    case 0:  // a long roar: "Rraaaaaargh!"
        u.pitch = Line({{0.0, 112}, {0.25, 172}, {0.8, 181}, {1.2, 164}, {1.5, 118}});
        u.voicing = Line({{0.0, 0}, {0.08, 0.8}, {0.22, 1}, {1.25, 0.95}, {1.52, 0}});
        u.breath = Line({{0.0, 0.2}, {1.35, 0.15}, {1.52, 0.5}, {1.62, 0}});
        u.effort = Line({{0.0, 0.7}, {0.25, 1}, {1.2, 0.95}, {1.5, 0.5}});
        // Rasp is strong on the "r", thins to 0.25 while the roar is held, then climbs to 0.85 at
        // 1.4 as pitch and effort give way, so the voice seems to tear at its end.
        u.rasp = Line({{0.0, 0.7}, {0.18, 0.25}, {1.1, 0.25}, {1.4, 0.85}, {1.6, 0}});
        u.trill = Line({{0.0, 0.9}, {0.16, 0.8}, {0.2, 0}});
        u.vowels = {{0.0, kEr}, {0.22, kA}, {1.15, kA}, {1.4, kUh}};
        u.vibratoHz = 5.0;
        u.vibrato = Line({{0.35, 0}, {0.6, 0.025}, {1.2, 0.02}});
        break;
    case 1:  // a bark: "Huah!"
        u.pitch = Line({{0.05, 138}, {0.18, 188}, {0.42, 172}, {0.66, 118}});
        u.voicing = Line({{0.05, 0}, {0.09, 1}, {0.52, 0.9}, {0.67, 0}});
        u.breath = Line({{0.0, 0}, {0.02, 0.9}, {0.08, 0.15}, {0.6, 0.3}, {0.73, 0}});
        u.effort = Line({{0.05, 0.8}, {0.18, 1}, {0.55, 0.8}, {0.67, 0.4}});
        // The first value is held backwards, so a light rasp of 0.1 colours the bark from its
        // start and not only from 0.4.
        u.rasp = Line({{0.4, 0.1}, {0.62, 0.5}, {0.72, 0}});
        u.vowels = {{0.05, kU}, {0.17, kA}, {0.52, kA}, {0.66, kO}};
        break;
    default:  // "Gaa - raah!"
        u.bursts = {{0.035, 1500, 0.6}};
        // The trill belongs to the second syllable. Its zero at 0.44 keeps it out of the first
        // one, which would otherwise be rolled throughout at 0.9.
        u.trill = Line({{0.44, 0}, {0.46, 0.9}, {0.55, 0.9}, {0.58, 0}});
        u.pitch = Line({{0.04, 148}, {0.14, 176}, {0.33, 158}, {0.46, 150}, {0.66, 198}, {0.95, 182}, {1.18, 122}});
        // Silent from 0.36 to 0.45, so that the trill starts in the gap and the voice then rises
        // through it.
        u.voicing = Line({{0.04, 0}, {0.08, 1}, {0.30, 0.9}, {0.36, 0}, {0.45, 0}, {0.5, 1}, {1.0, 0.95}, {1.2, 0}});
        u.breath = Line({{0.0, 0}, {0.035, 0}, {0.045, 0.4}, {0.08, 0.15}, {0.36, 0.3}, {0.44, 0.1}, {1.12, 0.35}, {1.25, 0}});
        u.effort = Line({{0.05, 0.7}, {0.3, 0.8}, {0.5, 0.85}, {0.66, 1}, {1.05, 0.8}, {1.2, 0.4}});
        u.rasp = Line({{0.44, 0.5}, {0.56, 0.2}, {0.95, 0.2}, {1.15, 0.7}, {1.24, 0}});
        u.vowels = {{0.04, kA}, {0.33, kUh}, {0.45, kEr}, {0.58, kA}, {1.05, kA}, {1.18, kO}};
        u.vibratoHz = 5.2;
        u.vibrato = Line({{0.7, 0}, {0.85, 0.022}});
        break;
    }
    return u;
}

// ---- Hurt grunts -----------------------------------------------------------------

Utterance PlayerHurt(int variant) {
    // Grunts are built the other way round from war cries: effort is full at the first point, the
    // voice is up within 20 ms, and pitch only falls. A rising start would sound like a shout that
    // was meant.
    Utterance u;
    switch (variant) {
    case 0:  // "Aagh!" and a gasp
        u.pitch = Line({{0.01, 330}, {0.15, 262}, {0.42, 178}});
        u.voicing = Line({{0.01, 0}, {0.02, 1}, {0.28, 0.8}, {0.44, 0}});
        // The gasp lies after the voice, which is at zero from 0.44. Breath dips to 0.05 at 0.47
        // to part the two, then jumps to 0.45 at 0.52 while the vowels move on to kE and kI.
        u.breath = Line({{0.0, 0.1}, {0.40, 0.2}, {0.47, 0.05}, {0.52, 0.45}, {0.64, 0.3}, {0.70, 0}});
        u.effort = Line({{0.01, 1}, {0.2, 0.8}, {0.44, 0.3}});
        u.rasp = Line({{0.25, 0}, {0.38, 0.35}, {0.46, 0}});
        u.vowels = {{0.01, kA}, {0.25, kUh}, {0.44, kUh}, {0.52, kE}, {0.7, kI}};
        break;
    case 1:  // "Ungh!"
        u.pitch = Line({{0.01, 285}, {0.12, 232}, {0.35, 158}});
        u.voicing = Line({{0.01, 0}, {0.025, 1}, {0.22, 0.85}, {0.38, 0}});
        u.breath = Line({{0.0, 0.05}, {0.34, 0.15}, {0.42, 0.35}, {0.55, 0}});
        u.effort = Line({{0.01, 1}, {0.15, 0.9}, {0.38, 0.3}});
        u.rasp = Line({{0.15, 0}, {0.3, 0.4}, {0.42, 0}});
        u.vowels = {{0.01, kUh}, {0.15, kSchwa}, {0.3, kU}};
        break;
    default:  // "Uh!"
        u.pitch = Line({{0.01, 262}, {0.2, 190}});
        u.voicing = Line({{0.01, 0}, {0.02, 1}, {0.14, 0.8}, {0.23, 0}});
        u.breath = Line({{0.0, 0.05}, {0.2, 0.1}, {0.26, 0.4}, {0.42, 0}});
        u.effort = Line({{0.01, 1}, {0.23, 0.4}});
        u.vowels = {{0.01, kUh}, {0.25, kSchwa}};
        break;
    }
    return u;
}

// These too start at full effort and only fall in pitch. The first two are short and leave rasp
// unset; only the long default one roughens, up to 0.6 at 0.42, as its voice gives out.
Utterance CpuHurt(int variant) {
    Utterance u;
    switch (variant) {
    case 0:  // "Oof!"
        u.pitch = Line({{0.01, 172}, {0.2, 128}});
        u.voicing = Line({{0.01, 0}, {0.025, 1}, {0.14, 0.8}, {0.21, 0}});
        u.breath = Line({{0.0, 0.05}, {0.17, 0.15}, {0.21, 0.55}, {0.36, 0}});
        u.effort = Line({{0.01, 1}, {0.2, 0.5}});
        u.vowels = {{0.01, kU}, {0.1, kUh}, {0.2, kU}};
        break;
    case 1:  // "Hn!"
        u.pitch = Line({{0.01, 160}, {0.14, 120}});
        u.voicing = Line({{0.01, 0}, {0.02, 1}, {0.1, 0.8}, {0.15, 0}});
        u.breath = Line({{0.0, 0.05}, {0.13, 0.15}, {0.16, 0.45}, {0.25, 0}});
        u.effort = Line({{0.01, 1}, {0.15, 0.5}});
        u.vowels = {{0.01, kSchwa}, {0.15, kUh}};
        break;
    default:  // "Oaargh"
        u.pitch = Line({{0.01, 176}, {0.2, 158}, {0.5, 108}});
        u.voicing = Line({{0.01, 0}, {0.03, 1}, {0.38, 0.85}, {0.52, 0}});
        u.breath = Line({{0.0, 0.05}, {0.45, 0.2}, {0.56, 0.45}, {0.64, 0}});
        u.effort = Line({{0.01, 1}, {0.25, 0.9}, {0.52, 0.3}});
        u.rasp = Line({{0.2, 0.05}, {0.42, 0.6}, {0.6, 0}});
        u.vowels = {{0.01, kO}, {0.14, kA}, {0.4, kUh}};
        break;
    }
    return u;
}

// ---- Death cries -----------------------------------------------------------------

Utterance PlayerDeath(int variant) {
    Utterance u;
    // Set ahead of the switch so that all variants share it. The depth comes from each case's
    // vibrato contour, which starts at zero and grows, so the trembling sets in as the strength
    // goes.
    u.vibratoHz = 7.0;
    switch (variant) {
    case 0:  // "Aaaahhh" falling away, trembling
        u.pitch = Line({{0.01, 335}, {0.15, 302}, {0.6, 182}, {0.76, 122}});
        u.voicing = Line({{0.01, 0}, {0.03, 1}, {0.45, 0.8}, {0.72, 0}});
        u.breath = Line({{0.0, 0.05}, {0.4, 0.15}, {0.7, 0.4}, {0.78, 0}});
        u.effort = Line({{0.01, 1}, {0.3, 0.8}, {0.7, 0.2}});
        u.vowels = {{0.01, kA}, {0.4, kUh}, {0.7, kO}};
        u.vibrato = Line({{0.1, 0}, {0.3, 0.035}, {0.7, 0.05}});
        break;
    case 1:  // a cry that breaks: "Ah - uhh"
        // The break is the fall from 338 to 205 between 0.26 and 0.30. Voicing, effort and vowel
        // turn within the same few hundredths, and the vibrato waits until 0.34; shifting one
        // contour alone would blur the break.
        u.pitch = Line({{0.01, 318}, {0.1, 352}, {0.26, 338}, {0.3, 205}, {0.56, 150}});
        u.voicing = Line({{0.01, 0}, {0.03, 1}, {0.26, 0.95}, {0.3, 0.6}, {0.45, 0.5}, {0.57, 0}});
        u.breath = Line({{0.0, 0.05}, {0.28, 0.1}, {0.32, 0.3}, {0.55, 0.35}, {0.6, 0}});
        u.effort = Line({{0.01, 1}, {0.26, 0.9}, {0.32, 0.4}, {0.56, 0.2}});
        u.vowels = {{0.01, kA}, {0.26, kA}, {0.34, kUh}, {0.56, kO}};
        u.vibrato = Line({{0.34, 0}, {0.42, 0.04}});
        break;
    default:  // "Uaah"
        u.pitch = Line({{0.01, 296}, {0.14, 232}, {0.42, 138}});
        u.voicing = Line({{0.01, 0}, {0.03, 1}, {0.28, 0.8}, {0.43, 0}});
        u.breath = Line({{0.0, 0.05}, {0.3, 0.15}, {0.42, 0.4}, {0.47, 0}});
        u.effort = Line({{0.01, 1}, {0.43, 0.3}});
        u.vowels = {{0.01, kU}, {0.12, kA}, {0.42, kUh}};
        u.vibrato = Line({{0.1, 0}, {0.25, 0.04}});
        break;
    }
    return u;
}

// Much longer than the player's deaths: case 1 runs to 3.5 s. The times are absolute and are not
// stretched to the buffer, so the length asked for must cover the last breath point.
Utterance CpuDeath(int variant) {
    Utterance u;
    u.vibratoHz = 6.0;
    switch (variant) {
    case 0:  // a long falling roar that ends in a rattle
        u.pitch = Line({{0.01, 192}, {0.3, 172}, {0.9, 128}, {1.35, 80}});
        u.voicing = Line({{0.01, 0}, {0.05, 1}, {1.05, 0.8}, {1.42, 0}});
        u.breath = Line({{0.0, 0.1}, {1.1, 0.2}, {1.4, 0.45}, {1.51, 0}});
        u.effort = Line({{0.01, 1}, {0.6, 0.85}, {1.4, 0.2}});
        // The rattle comes from rasp climbing to 0.8 at 1.25 while the voicing is already dying
        // and the pitch sinks towards 80.
        u.rasp = Line({{0.6, 0.15}, {1.25, 0.8}, {1.48, 0}});
        u.vowels = {{0.01, kA}, {0.9, kA}, {1.15, kO}, {1.35, kU}};
        u.vibrato = Line({{0.2, 0}, {0.5, 0.03}, {1.2, 0.05}});
        break;
    case 1:  // a cry, a moaning breath and a last faint groan
        u.pitch = Line({{0.01, 186}, {0.5, 162}, {1.15, 118}, {1.35, 98}, {2.2, 88}, {2.6, 86}, {3.2, 72}});
        // Three stretches of voice: the cry, nearly gone at 1.2; the moan, back at 0.5 by 1.4; and
        // the groan, at most 0.25 around 2.75. The zeros at 2.3 and 2.6 keep the pause before the
        // groan unvoiced.
        u.voicing = Line({{0.01, 0}, {0.05, 1}, {0.9, 0.85}, {1.2, 0.05}, {1.4, 0.5}, {2.0, 0.4}, {2.3, 0.0},
                          {2.6, 0.0}, {2.75, 0.25}, {3.2, 0}});
        // Breath carries on where the voice stops: it dips to 0.2 inside the pause and rises to
        // 0.5 at 2.6, like a breath drawn before the groan.
        u.breath = Line({{0.0, 0.1}, {1.1, 0.3}, {1.3, 0.35}, {2.2, 0.45}, {2.45, 0.2}, {2.6, 0.5}, {3.3, 0.1},
                         {3.5, 0}});
        u.effort = Line({{0.01, 1}, {0.9, 0.7}, {1.3, 0.25}, {3.3, 0.1}});
        u.rasp = Line({{0.7, 0.1}, {1.1, 0.6}, {1.3, 0.2}, {2.1, 0.35}, {2.3, 0}, {2.8, 0.3}, {3.2, 0}});
        u.vowels = {{0.01, kA}, {0.8, kA}, {1.15, kUh}, {1.4, kUh}, {2.2, kO}, {2.7, kUh}, {3.2, kU}};
        u.vibrato = Line({{0.2, 0}, {0.5, 0.03}, {1.4, 0.04}, {2.6, 0.06}});
        break;
    default:  // "Uaargh"
        u.pitch = Line({{0.01, 168}, {0.2, 186}, {0.75, 118}});
        u.voicing = Line({{0.01, 0}, {0.04, 1}, {0.6, 0.8}, {0.8, 0}});
        u.breath = Line({{0.0, 0.1}, {0.7, 0.25}, {0.82, 0.45}, {0.91, 0}});
        u.effort = Line({{0.01, 1}, {0.5, 0.8}, {0.8, 0.3}});
        u.rasp = Line({{0.35, 0.1}, {0.7, 0.7}, {0.86, 0}});
        u.vowels = {{0.01, kU}, {0.18, kA}, {0.55, kA}, {0.78, kO}};
        u.vibrato = Line({{0.2, 0}, {0.4, 0.035}});
        break;
    }
    return u;
}

// ---- The duel's call --------------------------------------------------------------

// The player opens every duel (his click starts it), so the call is his:
// "En garde!" called across the hall, the second syllable lifted and held. It is
// not the CPU's, whose first strike may come half a second in with its own cry.
Utterance DuelCall() {
    Utterance u;
    u.pitch = Line({{0.0, 205}, {0.08, 228}, {0.18, 236}, {0.25, 222}, {0.30, 262}, {0.42, 318}, {0.62, 326},
                    {0.80, 314}, {0.92, 290}, {1.02, 262}, {1.10, 240}});
    // "En" (a nasal vowel closing on the n), the g's closure with only a voice
    // bar, "gaar", the d's closure and its release.
    u.voicing = Line({{0.0, 0}, {0.012, 1}, {0.13, 0.95}, {0.17, 0.8}, {0.22, 0.7}, {0.235, 0.2}, {0.262, 0.15}, {0.285, 1},
                      {0.84, 0.95}, {0.93, 0.75}, {0.975, 0.25}, {1.0, 0.15}, {1.02, 0.4}, {1.07, 0}});
    // Each burst sits just after its closure, where the voicing is lowest: 0.268 follows the 0.15
    // at 0.262, and 1.005 follows the 0.15 at 1.0. If the voicing points move, the bursts must
    // move with them.
    u.bursts = {{0.268, 1500, 0.55}, {1.005, 3800, 0.45}};
    u.breath = Line({{0.0, 0.15}, {0.025, 0.05}, {0.9, 0.08}, {1.03, 0.15}, {1.09, 0.3}, {1.18, 0}});
    u.effort = Line({{0.0, 0.75}, {0.15, 0.8}, {0.3, 0.9}, {0.45, 1}, {0.8, 0.95}, {0.95, 0.7}, {1.05, 0.5}});
    // The nasal colour must be gone by 0.275, before the voice is full again at 0.285, or the open
    // vowel would start through the nose.
    u.nasal = Line({{0.0, 0.25}, {0.11, 0.35}, {0.16, 0.9}, {0.262, 0.9}, {0.275, 0}});
    u.rasp = Line({{0.86, 0}, {0.92, 0.3}, {0.97, 0.1}, {1.0, 0}});
    u.vowels = {{0.01, kAw}, {0.12, kAw}, {0.17, kN}, {0.235, kN}, {0.27, kA}, {0.80, kA},
                {0.90, kEr}, {0.97, kEr}, {1.01, kSchwa}};
    u.vibratoHz = 5.6;
    u.vibrato = Line({{0.45, 0}, {0.6, 0.014}, {0.9, 0.01}});
    return u;
}

// The bases lie far enough apart that the offsets of SeedFor do not overlap for variants below 50.
// This one is used as it is: with the CPU's offset it would become 700, the seed of the player's
// first war cry.
constexpr uint64_t kDuelCallSeed = 650;
constexpr uint64_t kWarCrySeed = 700;
constexpr uint64_t kHurtSeed = 800;
constexpr uint64_t kDeathSeed = 900;

// The CPU's second war cry gets 700 + 50 + 1 = 751, the player's third hurt cry 800 + 0 + 2 = 802.
uint64_t SeedFor(uint64_t base, Voice voice, int variant) {
    return base + (voice == Voice::Cpu ? 50 : 0) + static_cast<uint64_t>(variant);
}

}  // namespace

Signal MakeDuelStart(size_t samples) {
    return Speak(SpeakerOf(Voice::Player, kDuelCallSeed), DuelCall(), samples);
}

// Script and seed both follow from voice and variant. A variant past the last case repeats the
// default script, but with a seed of its own.
Signal MakeWarCry(size_t samples, Voice voice, int variant) {
    const Utterance u = voice == Voice::Player ? PlayerWarCry(variant) : CpuWarCry(variant);
    return Speak(SpeakerOf(voice, SeedFor(kWarCrySeed, voice, variant)), u, samples);
}

Signal MakeHurtCry(size_t samples, Voice voice, int variant) {
    const Utterance u = voice == Voice::Player ? PlayerHurt(variant) : CpuHurt(variant);
    return Speak(SpeakerOf(voice, SeedFor(kHurtSeed, voice, variant)), u, samples);
}

Signal MakeDeathCry(size_t samples, Voice voice, int variant) {
    const Utterance u = voice == Voice::Player ? PlayerDeath(variant) : CpuDeath(variant);
    return Speak(SpeakerOf(voice, SeedFor(kDeathSeed, voice, variant)), u, samples);
}
