// A formant voice: a glottal source (the Liljencrants-Fant model of the
// glottal flow's derivative, pressed or lax with effort) with a living pitch
// (contour, vibrato, jitter, shimmer, growl), breath and a velar rasp, the
// tongue's trill and the bursts of stop consonants, shaped by formant
// resonators that glide between vowels (and give way to the nose's murmur in
// a nasal). Rendered four times over the output
// rate so the sharp glottal closures do not alias, and brought down to it by
// libsamplerate's best sinc converter.
#pragma once

#include <vector>

#include "sound/dsp.h"

// Formants of a vowel for the reference (player's) vocal tract, Hz.
struct Vowel {
    double f1, f2, f3, f4;
};

namespace vowels {
constexpr Vowel kA = {760, 1220, 2500, 3400};    // "ah" as in a shouted "ha"
constexpr Vowel kAe = {690, 1660, 2450, 3400};   // "a" as in "hat"
constexpr Vowel kUh = {630, 1180, 2400, 3300};   // "u" as in "hut"
constexpr Vowel kE = {560, 1800, 2500, 3400};    // "e" as in "het"
constexpr Vowel kI = {300, 2250, 2950, 3500};    // "ee", and the y glide
constexpr Vowel kO = {540, 880, 2400, 3300};     // "o"
constexpr Vowel kU = {330, 820, 2250, 3300};     // "oo", and the w glide
constexpr Vowel kEr = {520, 1350, 1750, 3200};   // "r" colouring: low third formant
constexpr Vowel kSchwa = {520, 1420, 2450, 3300};
constexpr Vowel kAw = {680, 1060, 2450, 3350};   // "o" as in "on", open and back
constexpr Vowel kN = {280, 1450, 2500, 3300};    // the murmur of "n" (with the nasal contour)
}  // namespace vowels

// Who speaks: the size of the vocal tract and the character of the voice.
struct Speaker {
    double formantScale = 1.0;  // < 1: a longer vocal tract, a bigger man
    double pitchScale = 1.0;    // multiplies every pitch contour
    double jitter = 0.01;       // relative random change of each period
    double shimmer = 0.06;      // relative random change of each pulse's strength
    double growl = 0.0;         // 0..1: alternating periods (a rough, growling voice)
    double breath = 0.05;       // aspiration mixed into every pulse
    double bandwidthScale = 1.0;
    uint64_t seed = 1;
};

// The release of a stop consonant ("k", "t", "g"): a click and a short
// puff of noise around `hz`, before the vowel's voicing begins.
struct Burst {
    double at;      // s
    double hz;      // centre of its noise: about 1.5 kHz "g", 2.3 kHz "k", 4 kHz "t"
    double level;   // 0..1
};

// One utterance: contours over its time in seconds.
struct Utterance {
    dsp::Breakpoints pitch;      // Hz (before the speaker's scale)
    dsp::Breakpoints voicing;    // 0..1 strength of the glottal pulses
    dsp::Breakpoints breath;     // 0..1 aspiration on top of the speaker's
    dsp::Breakpoints effort;     // 0..1: pressed, bright voice at 1
    dsp::Breakpoints rasp;       // 0..1 velar friction ("gh")
    std::vector<std::pair<double, Vowel>> vowels;  // glides linearly between them
    dsp::Breakpoints trill;      // 0..1: an "r" flapped by the tongue tip
    dsp::Breakpoints nasal;      // 0..1: the velum open ("n"): the mouth's upper resonances give way to a low murmur
    std::vector<Burst> bursts;
    double vibratoHz = 5.5;
    dsp::Breakpoints vibrato;    // depth, fraction of the pitch
};

dsp::Signal Speak(const Speaker& speaker, const Utterance& utterance, size_t samples);
